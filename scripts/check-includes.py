#!/usr/bin/env python3
"""Checks that includes among app/, toolkit/ and platform/ follow the layers.

  scripts/check-includes.py [--root DIR] [--build DIR ...]

Reads each source as the compiler would: every #include directive counts,
whatever #if branch it sits in and however it is spaced; text inside comments
and string literals does not. Quoted includes are resolved against the
including file's folder first, then against the include roots; <...> includes
against the roots only. Generated sources in a build tree are checked as if
they stood at the same place in the source tree.

Fails (exit 1) on an edge that the table below does not reach, on an exported
toolkit header that includes platform/ or an internal/ header, and on program
code that includes a toolkit internal/ header. Each failure names the file,
the line and the edge. tests/, bench/ and tools/ may include what they
exercise and are not checked.
"""

import argparse
import os
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
CHECKED_TOPS = ("app", "toolkit", "platform")

# Direct edges; a folder may include what its arrows reach, directly or
# through other folders. Every folder may include itself.
APP_FOLDERS = ("shell", "ui", "device", "features", "config", "update", "xml", "zip")
DIRECT_EDGES = {
    "app/shell": {"app/ui"},
    "app/ui": {"app/device", "app/update"},
    "app/device": {"app/features", "app/config"},
    "app/features": {"app/config"},
    "app/config": {"app/xml"},
    "app/update": {"app/zip"},
    "toolkit": {"platform"},
}
for _folder in APP_FOLDERS:
    DIRECT_EDGES.setdefault("app/" + _folder, set()).update({"toolkit", "platform"})


def reachable_edges():
    reach = {}
    for start in DIRECT_EDGES:
        seen, stack = {start}, [start]
        while stack:
            for nxt in DIRECT_EDGES.get(stack.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    stack.append(nxt)
        reach[start] = seen
    reach["platform"] = {"platform"}
    return reach


ALLOWED = reachable_edges()


def layer_of(rel_path):
    """The checked folder a repository-relative path belongs to, or None."""
    parts = rel_path.split("/")
    if parts[0] == "app" and len(parts) > 2:
        return "app/" + parts[1]
    if parts[0] in ("toolkit", "platform") and len(parts) > 1:
        return parts[0]
    return None


def is_internal(rel_path):
    return "internal" in rel_path.split("/")[:-1]


def is_exported_toolkit_header(rel_path):
    return rel_path.startswith("toolkit/") and rel_path.endswith((".h", ".hpp")) and not is_internal(rel_path)


def include_directives(text):
    """Yields (line number, form, path) for each #include, skipping comments and literals."""
    i, n, line = 0, len(text), 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "\\" and text.startswith("\n", i + 1):
            line += 1
            i += 2
            continue
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                # A backslash at the end continues a line comment.
                if text[i] == "\\" and text.startswith("\n", i + 1):
                    line += 1
                    i += 1
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        if c == "#" and at_line_start:
            j = i + 1
            while j < n and text[j] in " \t":
                j += 1
            if text.startswith("include", j):
                j += len("include")
                while j < n and text[j] in " \t":
                    j += 1
                if j < n and text[j] in "\"<":
                    close = '"' if text[j] == '"' else ">"
                    end = text.find(close, j + 1)
                    eol = text.find("\n", j)
                    if end > 0 and (eol < 0 or end < eol):
                        yield line, text[j], text[j + 1 : end]
                        i = end + 1
                        at_line_start = False
                        continue
            at_line_start = False
            i += 1
            continue
        at_line_start = False
        if c == "R" and text.startswith('"', i + 1) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            if open_paren > 0:
                delimiter = ")" + text[i + 2 : open_paren] + '"'
                end = text.find(delimiter, open_paren)
                end = n if end < 0 else end + len(delimiter)
                line += text.count("\n", i, end)
                i = end
                continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c.isdigit():
            # Digit separators (1'000) are not character literals.
            while i < n and (text[i].isalnum() or text[i] in "'._"):
                i += 1
            continue
        i += 1


class Checker:
    def __init__(self, root, include_roots):
        self.root = os.path.realpath(root)
        self.include_roots = [self.root] + [os.path.realpath(r) for r in include_roots]
        # A build tree may sit inside the source tree: the deepest base names a file.
        self.bases = sorted(self.include_roots, key=len, reverse=True)
        self.failures = []

    def repo_relative(self, path):
        """Maps a path in the tree or in a build tree to its place in the source tree."""
        real = os.path.realpath(path)
        for base in self.bases:
            if real == base or real.startswith(base + os.sep):
                return os.path.relpath(real, base).replace(os.sep, "/")
        return None

    def shown_path(self, path):
        real = os.path.realpath(path)
        if real.startswith(self.root + os.sep):
            return os.path.relpath(real, self.root)
        return real

    def resolve(self, including_file, form, target):
        """The repository-relative path an include names, or None for a system header."""
        candidates = []
        if form == '"':
            candidates.append(os.path.join(os.path.dirname(including_file), target))
        candidates += [os.path.join(base, target) for base in self.include_roots]
        for candidate in candidates:
            if os.path.isfile(candidate):
                rel = self.repo_relative(candidate)
                if rel is not None:
                    return rel
                return None
        # Not found: judge a project path by its name, so a missing or
        # generated-later header cannot slip through.
        normal = os.path.normpath(target).replace(os.sep, "/")
        return normal if normal.split("/")[0] in CHECKED_TOPS else None

    def check_file(self, path, rel):
        source_layer = layer_of(rel)
        if source_layer is None:
            return
        with open(path, encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        for line, form, target in include_directives(text):
            included = self.resolve(path, form, target)
            if included is None:
                continue
            where = f"{self.shown_path(path)}:{line}"
            shown = f"{form}{target}{'>' if form == '<' else chr(34)}"
            target_layer = layer_of(included)
            if target_layer is not None and target_layer not in ALLOWED.get(source_layer, {source_layer}):
                self.failures.append(f"{where}: {source_layer} -> {target_layer} is not an allowed edge ({shown})")
            if is_exported_toolkit_header(rel) and (target_layer == "platform" or is_internal(included)):
                self.failures.append(
                    f"{where}: exported toolkit header includes {'platform' if target_layer == 'platform' else 'an internal header'} ({shown})"
                )
            elif source_layer != "toolkit" and included.startswith("toolkit/") and is_internal(included):
                self.failures.append(f"{where}: {source_layer} -> toolkit internal header ({shown})")

    def check_tree(self, base):
        for top in CHECKED_TOPS:
            start = os.path.join(base, top)
            for folder, subfolders, files in os.walk(start):
                subfolders[:] = sorted(d for d in subfolders if d != "CMakeFiles")
                for name in sorted(files):
                    if name.endswith(SOURCE_SUFFIXES):
                        path = os.path.join(folder, name)
                        self.check_file(path, os.path.relpath(path, base).replace(os.sep, "/"))

    def check_build_tree(self, build):
        """Generated sources: the build tree mirrors the source tree's folders;
        staged public headers (<build>/.../include/toolkit/...) count as the
        toolkit's own."""
        for top in CHECKED_TOPS:
            for folder, subfolders, files in os.walk(os.path.join(build, top)):
                subfolders[:] = sorted(d for d in subfolders if d != "CMakeFiles")
                for name in sorted(files):
                    if not name.endswith(SOURCE_SUFFIXES):
                        continue
                    path = os.path.join(folder, name)
                    rel = os.path.relpath(path, build).replace(os.sep, "/")
                    staged = rel.find("/include/toolkit/")
                    self.check_file(path, rel[staged + len("/include/") :] if staged >= 0 else rel)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--build", action="append", default=[], help="a build tree whose generated sources count too")
    args = parser.parse_args()
    checker = Checker(args.root, args.build)
    checker.check_tree(checker.root)
    for build in args.build:
        checker.check_build_tree(os.path.realpath(build))
    for failure in checker.failures:
        print(failure)
    if checker.failures:
        print(f"{len(checker.failures)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
