/*
 * Builds one flag byte per UTF-16 index from pango's logical attributes. The constructor converts
 * the text to UTF-8 one code point at a time, keeping the UTF-16 index where each starts, then
 * copies pango's per-character attributes onto those indices. Indices inside a surrogate pair keep
 * flag 0, so they are never stops or word edges. A running count of stops is then stored so
 * StopsBefore is a lookup, while the other queries walk the flags one index at a time.
 */
#include "toolkit/core/internal/TextBoundaries.h"

#include <pango/pango.h>

#include <algorithm>
#include <string>

#include "toolkit/core/internal/Utf16Steps.h"

namespace Nuvex {
namespace {}  // namespace

TextBoundaries::TextBoundaries(std::u16string_view text) : flags_(text.size() + 1, 0) {
  // Code points with the UTF-16 index each starts at; a lone surrogate is
  // one (U+FFFD), as everywhere else.
  std::string utf8;
  utf8.reserve(text.size());
  std::vector<std::size_t> starts;
  starts.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    std::size_t units = 1;
    AppendUtf8(utf8, CharacterAt(text, i, &units));
    i += units;
  }
  starts.push_back(text.size());

  // pango writes one attribute per character plus one for the end of the text, which is exactly
  // starts.size() entries.
  std::vector<PangoLogAttr> attrs(starts.size());
  pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, pango_language_get_default(), attrs.data(),
                      static_cast<int>(attrs.size()));
  // A position can end one word and start the next; clearing before setting keeps such a position
  // inside a word.
  bool inWord = false;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const PangoLogAttr& a = attrs[k];
    std::uint8_t f = 0;
    if (a.is_cursor_position) f |= kStop;
    if (a.is_word_end) inWord = false;
    if (a.is_word_start) inWord = true;
    if (a.is_word_start) f |= kWordStart;
    if (a.is_word_end) f |= kWordEnd;
    // The end position has nothing after it, so it is never inside a word, even when pango reports
    // a word start there.
    if (inWord && k + 1 < starts.size()) f |= kInWord;
    flags_[starts[k]] = f;
  }
  // Both ends are stops even if pango did not mark them, so empty text still has a stop at 0.
  flags_.front() |= kStop;
  flags_.back() |= kStop;

  // stopsBefore_[i] counts the stops in 1..i. For "a😀" (size 3, stops 0, 1 and 3) it is [0, 1, 1,
  // 2].
  stopsBefore_.assign(flags_.size(), 0);
  std::size_t count = 0;
  for (std::size_t i = 1; i < flags_.size(); ++i) {
    if (Has(i, kStop)) ++count;
    stopsBefore_[i] = count;
  }
}

bool TextBoundaries::IsCaretStop(std::size_t index) const {
  // Indices past the end are not stops, rather than reading outside the table.
  return index < flags_.size() && Has(index, kStop);
}

std::size_t TextBoundaries::PreviousStop(std::size_t index) const {
  index = std::min(index, Size());
  while (index > 0) {
    --index;
    if (Has(index, kStop)) return index;
  }
  return 0;
}

std::size_t TextBoundaries::NextStop(std::size_t index) const {
  while (index < Size()) {
    ++index;
    if (Has(index, kStop)) return index;
  }
  return Size();
}

std::size_t TextBoundaries::StopAtOrBefore(std::size_t index) const {
  index = std::min(index, Size());
  return Has(index, kStop) ? index : PreviousStop(index);
}

std::size_t TextBoundaries::PreviousWordStart(std::size_t index) const {
  index = std::min(index, Size());
  while (index > 0) {
    --index;
    if (Has(index, kWordStart)) return index;
  }
  return 0;
}

std::size_t TextBoundaries::NextWordStart(std::size_t index) const {
  while (index < Size()) {
    ++index;
    if (Has(index, kWordStart)) return index;
  }
  return Size();
}

// For "ab cd" at 2, the caret sits just after "ab". Index 1 is in a word, so index becomes 1, and
// the scans give [0, 2).
void TextBoundaries::WordAround(std::size_t index, std::size_t* start, std::size_t* end) const {
  index = StopAtOrBefore(index);
  // At the end, or right after a word, the character before counts.
  if (index == Size() || (index > 0 && !Has(index, kInWord) && Has(PreviousStop(index), kInWord))) {
    index = PreviousStop(index);
  }
  bool word = Has(index, kInWord);
  std::size_t s = index;
  while (s > 0) {
    std::size_t before = PreviousStop(s);
    // Two words with no separator between them are split at the later one's word start.
    if (Has(before, kInWord) != word || (word && Has(s, kWordStart))) break;
    s = before;
  }
  std::size_t e = index;
  while (e < Size()) {
    e = NextStop(e);
    if (e == Size() || Has(e, kInWord) != word || (word && Has(e, kWordStart))) break;
  }
  *start = s;
  *end = e;
}

// Indices past the end count every step in the text.
std::size_t TextBoundaries::StopsBefore(std::size_t index) const {
  return stopsBefore_[std::min(index, Size())];
}

}  // namespace Nuvex
