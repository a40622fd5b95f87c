#pragma once

// Internal to libNuvex: where the caret may stop and where words begin and
// end in a UTF-16 text, by the Unicode rules pango implements (a surrogate
// pair, a base with its combining marks, CR LF are one step each).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Nuvex {

class TextBoundaries {
 public:
  // The boundaries of `text`, one entry per UTF-16 index 0..size.
  explicit TextBoundaries(std::u16string_view text);

  std::size_t Size() const { return flags_.size() - 1; }
  // Whether the caret may stand at `index` (0 and Size() always may).
  bool IsCaretStop(std::size_t index) const;
  // The caret stop before / after `index` (0 / Size() at the ends).
  std::size_t PreviousStop(std::size_t index) const;
  std::size_t NextStop(std::size_t index) const;
  // The stop at or before `index`.
  std::size_t StopAtOrBefore(std::size_t index) const;
  // The word start before / after `index` (0 / Size() when none).
  std::size_t PreviousWordStart(std::size_t index) const;
  std::size_t NextWordStart(std::size_t index) const;
  // The word around `index`: [start, end). Outside a word, the run of
  // other characters (blanks, punctuation) around it.
  void WordAround(std::size_t index, std::size_t* start, std::size_t* end) const;
  // How many caret steps lie before `index`: the graphemes wholly before it.
  std::size_t StopsBefore(std::size_t index) const;

 private:
  enum : std::uint8_t { kStop = 1, kWordStart = 2, kWordEnd = 4, kInWord = 8 };
  bool Has(std::size_t index, std::uint8_t flag) const { return (flags_[index] & flag) != 0; }

  std::vector<std::uint8_t> flags_;
  std::vector<std::size_t> stopsBefore_;
};

}  // namespace Nuvex
