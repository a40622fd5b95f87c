/*
 * Splits the words at commas, trims spaces and tabs from each one, and lets each recognised word
 * set the reply mode in turn, so the last one wins.
 */
#include "app/device/sim/SimulatorOptions.h"

namespace Zorvane {
namespace {

std::string_view Trimmed(std::string_view word) {
  constexpr std::string_view kBlanks = " \t";
  std::size_t start = word.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  // Example: " silent " has start 1 and last 6, so substr(1, 6) gives "silent".
  return word.substr(start, word.find_last_not_of(kBlanks) - start + 1);
}

}  // namespace

SimulatorOptions SimulatorOptions::FromWords(std::string_view words) {
  SimulatorOptions options;
  while (!words.empty()) {
    std::size_t comma = words.find(',');
    std::string_view word = Trimmed(words.substr(0, comma));
    // When no comma is left, the rest is the last word; "silent," ends on an empty rest.
    words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
    if (word == "silent") options.replies = ResponseMode::Silent;
    if (word == "junk") options.replies = ResponseMode::Junk;
  }
  return options;
}

}  // namespace Zorvane
