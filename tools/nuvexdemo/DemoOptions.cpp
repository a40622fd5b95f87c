/*
 * Turns the demo's arguments into options checked against the known pages, and builds the usage
 * text from the same page list. Parse walks the arguments once and stops at the first error
 * through one fail helper. It settles defaults and implications only after the loop, so the order
 * of options does not matter.
 */
#include "DemoOptions.h"

#include <algorithm>

namespace {

// A value that looks like an option means the value itself was left out
// ("--page --headless"), which is likelier than a file named "--headless".
bool IsValue(std::string_view arg) {
  return !arg.empty() && !arg.starts_with("--");
}

}  // namespace

std::optional<DemoOptions> DemoOptions::Parse(std::span<const std::string_view> args, std::span<const PageName> pages,
                                              std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    // std::nullopt converts to the empty optional that Parse returns; the reason is stored first
    // when error is non-null.
    return std::nullopt;
  };
  // An empty page list fails before any argument is read, since there would be no default page.
  if (pages.empty()) return fail("no pages to show");

  DemoOptions options;
  bool pageGiven = false;
  bool screenshotGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--page" || arg == "--screenshot") {
      // One branch serves both value options: given refers to the matching seen-flag, and the
      // value goes to the matching field.
      bool& given = arg == "--page" ? pageGiven : screenshotGiven;
      if (given) return fail(std::string(arg) + " given twice");
      // Example: "--page --headless" fails with "--page needs a value" rather than taking
      // "--headless" as the page name.
      if (i + 1 == args.size() || !IsValue(args[i + 1])) return fail(std::string(arg) + " needs a value");
      given = true;
      (arg == "--page" ? options.page : options.screenshot) = args[++i];
    } else {
      return fail("unknown option '" + std::string(arg) + "'");
    }
  }

  if (!pageGiven) {
    // No --page means the first page; a named page must match one exactly.
    options.page = pages.front().name;
  } else if (std::none_of(pages.begin(), pages.end(), [&](const PageName& p) { return p.name == options.page; })) {
    return fail("unknown page '" + options.page + "'");
  }
  // This is set after the loop, so --screenshot implies headless wherever --headless stands, or if
  // it is absent.
  if (screenshotGiven) options.headless = true;
  return options;
}

std::string DemoOptions::Usage(std::span<const PageName> pages) {
  std::string text =
      "usage: nuvexdemo [--page NAME] [--screenshot FILE.png] [--headless] [--help]\n"
      "  --page NAME          the page to show (default: the first below)\n"
      "  --screenshot FILE    headless; write the page as painted to FILE as PNG\n"
      "  --headless           headless; the page ends at once\n"
      "  --help               this text\n"
      "pages:\n";
  std::size_t width = 0;
  for (const PageName& page : pages) width = std::max(width, page.name.size());
  for (const PageName& page : pages) {
    text += "  ";
    text += page.name;
    // Names are padded to the longest plus two spaces. With "text" and "buttons", "buttons" gets
    // two spaces and "text" five, so the summaries line up.
    text.append(width - page.name.size() + 2, ' ');
    text += page.summary;
    text += '\n';
  }
  return text;
}
