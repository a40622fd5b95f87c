#!/usr/bin/env python3
"""The include check, run on small trees with one forbidden include of each kind."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-includes.py")

# Headers the cases include; every case's tree has them.
COMMON = {
    "app/shell/Startup.h": "",
    "app/ui/MainDlg.h": "",
    "app/device/Worker.h": "",
    "app/config/Store.h": "",
    "app/xml/Xml.h": "",
    "app/zip/Zip.h": "",
    "app/update/Updater.h": "",
    "toolkit/core/MControl.h": "",
    "toolkit/core/internal/Cairo.h": "",
    "platform/window/WinTypes.h": "",
}


def run_checker(files, build_files=None):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**COMMON, **files}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as handle:
                handle.write(textwrap.dedent(text))
        args = [sys.executable, CHECKER, "--root", root]
        if build_files is not None:
            build = os.path.join(root, "build")
            for rel, text in build_files.items():
                path = os.path.join(build, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as handle:
                    handle.write(textwrap.dedent(text))
            args += ["--build", build]
        result = subprocess.run(args, capture_output=True, text=True)
        return result.returncode, result.stdout


class ForbiddenIncludes(unittest.TestCase):
    CASES = [
        # (what, files, the failure expected: "file:line: ...edge")
        ("config knows no device", {"app/config/Catalogue.h": '#include "app/device/Worker.h"\n'},
         'app/config/Catalogue.h:1: app/config -> app/device'),
        ("nothing includes the shell", {"app/update/Updater.cpp": '#include "app/shell/Startup.h"\n'},
         'app/update/Updater.cpp:1: app/update -> app/shell'),
        ("update and device are apart", {"app/update/Check.cpp": '#include "app/device/Worker.h"\n'},
         'app/update/Check.cpp:1: app/update -> app/device'),
        ("the toolkit knows no program", {"toolkit/core/MText.cpp": '#include "app/ui/MainDlg.h"\n'},
         'toolkit/core/MText.cpp:1: toolkit -> app/ui'),
        ("the platform knows no toolkit", {"platform/Paths.cpp": '#include "toolkit/core/MControl.h"\n'},
         'platform/Paths.cpp:1: platform -> toolkit'),
        ("exported header with a platform type", {"toolkit/core/CRect.h": '#include "platform/window/WinTypes.h"\n'},
         'toolkit/core/CRect.h:1: exported toolkit header includes platform'),
        ("exported header with an internal type",
         {"toolkit/core/MImage.h": '#pragma once\n#include "toolkit/core/internal/Cairo.h"\n'},
         'toolkit/core/MImage.h:2: exported toolkit header includes an internal header'),
        ("the program reaching into the toolkit", {"app/ui/Page.cpp": '#include "toolkit/core/internal/Cairo.h"\n'},
         'app/ui/Page.cpp:1: app/ui -> toolkit internal header'),
        # What the compiler reads, however it is written.
        ("blanks around the directive", {"app/xml/Xml.cpp": '  #  include   "app/config/Store.h"\n'},
         'app/xml/Xml.cpp:1: app/xml -> app/config'),
        ("an #if branch", {"app/zip/Zip.cpp": "#if 0\n#else\n#include <app/update/Updater.h>\n#endif\n"},
         'app/zip/Zip.cpp:3: app/zip -> app/update'),
        ("angle brackets", {"app/config/Keys.cpp": "#include <app/ui/MainDlg.h>\n"},
         'app/config/Keys.cpp:1: app/config -> app/ui'),
        ("a relative include", {"app/device/Tasks.cpp": '#include "../shell/Startup.h"\n'},
         'app/device/Tasks.cpp:1: app/device -> app/shell'),
        ("a sub-folder counts as its folder", {"app/device/sim/Mouse.cpp": '#include "../../ui/MainDlg.h"\n'},
         'app/device/sim/Mouse.cpp:1: app/device -> app/ui'),
        ("a header that does not exist yet", {"app/xml/New.cpp": '#include "app/ui/Later.h"\n'},
         'app/xml/New.cpp:1: app/xml -> app/ui'),
        # A comment is a blank to the compiler, so this is a directive ...
        ("after a comment on the same line", {"app/xml/Odd.cpp": '/* x */ #include "app/ui/MainDlg.h"\n'},
         'app/xml/Odd.cpp:1: app/xml -> app/ui'),
        # ... but here the '#' follows code on its line (the comment joins them).
        ("not at a line's start", {"app/xml/Odd.cpp": 'int x; /*\n*/ #include "app/ui/MainDlg.h"\n'}, None),
        ("after comments and literals", {"app/zip/Z.cpp": 'int a = 1\'000; // "\n/*\n*/\nchar q = \'"\';\n'
                                         '#include "app/ui/MainDlg.h"\n'},
         'app/zip/Z.cpp:5: app/zip -> app/ui'),
    ]

    def test_each_kind_fails_naming_file_line_and_edge(self):
        for what, files, expected in self.CASES:
            with self.subTest(what):
                code, output = run_checker(files)
                if expected is None:
                    self.assertEqual((code, output), (0, ""))
                else:
                    self.assertEqual(code, 1, output)
                    self.assertIn(expected, output)
                    self.assertEqual(len(output.splitlines()), 1, output)

    def test_generated_sources_in_the_build_tree_are_checked(self):
        code, output = run_checker({}, {"toolkit/ResourceData.cpp": '#include "app/ui/MainDlg.h"\n',
                                        "toolkit/include/toolkit/core/Staged.h": '#include "platform/window/WinTypes.h"\n'})
        self.assertEqual(code, 1, output)
        self.assertIn("build/toolkit/ResourceData.cpp:1: toolkit -> app/ui", output)
        self.assertIn("build/toolkit/include/toolkit/core/Staged.h:1: exported toolkit header includes platform", output)


class AllowedIncludes(unittest.TestCase):
    def test_the_table_and_what_is_not_an_include(self):
        files = {
            # Along the arrows, directly and through other folders.
            "app/shell/main.cpp": '#include "app/ui/MainDlg.h"\n#include "app/xml/Xml.h"\n#include "app/zip/Zip.h"\n',
            "app/ui/MainDlg.cpp": '#include "app/device/Worker.h"\n#include "app/update/Updater.h"\n'
                                  '#include "app/config/Store.h"\n#include "toolkit/core/MControl.h"\n',
            "app/device/Worker.cpp": '#include "app/config/Store.h"\n#include "platform/window/WinTypes.h"\n',
            "app/update/Updater.cpp": '#include "app/zip/Zip.h"\n#include <vector>\n',
            "toolkit/core/MControl.cpp": '#include "toolkit/core/internal/Cairo.h"\n#include "platform/window/WinTypes.h"\n',
            "toolkit/core/internal/Cairo.cpp": '#include "platform/window/WinTypes.h"\n',
            # Text that only looks like an include.
            "app/config/Store.cpp": textwrap.dedent('''\
                // #include "app/ui/MainDlg.h"
                /* #include "app/shell/Startup.h"
                   #include "app/device/Worker.h" */
                const char* a = "#include \\"app/ui/MainDlg.h\\"";
                const char* b = R"x(
                #include "app/ui/MainDlg.h"
                )x";
                #define NAME "app/ui/MainDlg.h"
                '''),
        }
        self.assertEqual(run_checker(files), (0, ""))


if __name__ == "__main__":
    unittest.main()
