#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command line of nuvexdemo, in any order:
//
//   nuvexdemo [--page NAME] [--screenshot FILE.png] [--headless] [--help]
//
// Kept apart from the toolkit so it can be tested without a display.
struct DemoOptions {
  // A page as the command line knows it: its name and a one-line summary.
  struct PageName {
    std::string_view name;
    std::string_view summary;
  };

  std::string page;        // always one of the known pages; the first when none was named
  std::string screenshot;  // empty: show the page instead of writing it
  bool headless = false;   // also set by --screenshot
  bool help = false;       // --help: print the usage and end with 0

  // The options, or nothing with `error` saying why (an unknown option or
  // page, a missing value, an option given twice, no pages at all). `args`
  // excludes the program name. On failure the caller prints the error and
  // Usage and ends with 2.
  static std::optional<DemoOptions> Parse(std::span<const std::string_view> args, std::span<const PageName> pages,
                                          std::string* error);

  // The usage text, one line per page; ends with a newline.
  static std::string Usage(std::span<const PageName> pages);
};
