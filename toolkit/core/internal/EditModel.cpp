/*
 * Holds the entry's text, caret and anchor, and applies each user edit through Replace. Replace
 * snapshots the previous state for one level of undo, moves the caret to the end of the new text
 * and bumps the version. Grapheme and word stops come from a TextBoundaries built lazily from the
 * text and dropped on each change by TextChanged. Insert first cleans the input, then applies the
 * digits rule and the limit; program calls such as SetText and Select skip those rules.
 */
#include "toolkit/core/internal/EditModel.h"

#include <algorithm>

#include "toolkit/core/internal/Utf16Steps.h"

namespace Nuvex {
namespace {

// C0, DEL and C1 controls.
bool IsControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::u16string EditModel::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

const TextBoundaries& EditModel::Boundaries() const {
  // Built on first use after a change and cached until TextChanged resets it.
  if (!boundaries_) boundaries_ = std::make_unique<TextBoundaries>(text_);
  return *boundaries_;
}

void EditModel::SetLimit(std::size_t limit) {
  // Both 0 and anything above kMaxLimit become kMaxLimit.
  limit_ = limit == 0 ? kMaxLimit : std::min(limit, kMaxLimit);
}

bool EditModel::SetText(std::u16string text) {
  if (text == text_) return false;
  text_ = std::move(text);
  caret_ = anchor_ = 0;
  undo_.reset();
  typingRun_ = false;
  modified_ = false;
  TextChanged();
  return true;
}

void EditModel::Select(std::size_t anchor, std::size_t caret) {
  auto place = [&](std::size_t i) {
    i = std::min(i, text_.size());
    // An index between a high and a low surrogate steps back to the pair's start.
    if (i > 0 && i < text_.size() && IsLowSurrogate(text_[i]) && IsHighSurrogate(text_[i - 1])) --i;
    return i;
  };
  anchor_ = place(anchor);
  caret_ = place(caret);
  typingRun_ = false;
}

std::u16string EditModel::Clean(std::u16string_view input) const {
  std::u16string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    char16_t c = input[i];
    if (c == u'\r' || c == u'\n') {
      // In a single-line entry the input is cut at its first line break, not just stripped of the
      // break.
      if (!rules_.multiLine) break;  // a single line keeps what comes first
      out += u"\r\n";
      // CR, LF and CRLF each become one CRLF: "a\r\nb\nc" gives "a\r\nb\r\nc".
      if (c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') ++i;
      continue;
    }
    if (c == u'\t' && rules_.multiLine) {
      out += c;
      continue;
    }
    if (IsControl(c)) continue;
    if (IsHighSurrogate(c)) {
      if (i + 1 < input.size() && IsLowSurrogate(input[i + 1])) {
        out += c;
        out += input[++i];
      }
      continue;  // half a pair is no character
    }
    if (IsLowSurrogate(c)) continue;
    out += c;
  }
  return out;
}

EditModel::Outcome EditModel::Insert(std::u16string_view input, bool typing) {
  if (rules_.readOnly) return Outcome::Refused;
  std::u16string clean = Clean(input);
  // Input that cleans to nothing changes nothing. The one exception is an empty input over a
  // selection, which goes on and deletes the selection.
  if (clean.empty() && (!input.empty() || !HasSelection())) return Outcome::Unchanged;
  if (rules_.digitsOnly && std::any_of(clean.begin(), clean.end(), [](char16_t c) { return c < u'0' || c > u'9'; })) {
    return Outcome::Refused;
  }
  std::size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
  // The room is what the limit leaves once the selection is gone: with limit 10, text 9 and
  // selection 2, 7 units are kept and the room is 3.
  std::size_t room = kept < limit_ ? limit_ - kept : 0;
  bool cut = clean.size() > room;
  if (cut) {
    clean.resize(room);
    // A cut between the halves of a pair drops the high half too, so no lone surrogate enters the
    // text.
    if (!clean.empty() && IsHighSurrogate(clean.back())) clean.pop_back();
    // Nothing fits: the text and selection stay as they are, and the caller learns that the input
    // was cut.
    if (clean.empty()) return Outcome::Cut;
  }
  Replace(SelectionStart(), SelectionEnd(), clean, typing);
  return cut ? Outcome::Cut : Outcome::Changed;
}

EditModel::Outcome EditModel::DeleteBackward() {
  if (rules_.readOnly) return Outcome::Refused;
  if (HasSelection()) return Replace(SelectionStart(), SelectionEnd(), {}, false);
  if (caret_ == 0) return Outcome::Unchanged;
  // Backspace steps back to the previous grapheme stop, not one UTF-16 unit.
  return Replace(Boundaries().PreviousStop(caret_), caret_, {}, false);
}

EditModel::Outcome EditModel::DeleteForward() {
  if (rules_.readOnly) return Outcome::Refused;
  if (HasSelection()) return Replace(SelectionStart(), SelectionEnd(), {}, false);
  if (caret_ >= text_.size()) return Outcome::Unchanged;
  return Replace(caret_, Boundaries().NextStop(caret_), {}, false);
}

EditModel::Outcome EditModel::DeleteSelection() {
  if (rules_.readOnly) return Outcome::Refused;
  if (!HasSelection()) return Outcome::Unchanged;
  return Replace(SelectionStart(), SelectionEnd(), {}, false);
}

bool EditModel::Undo() {
  if (!undo_ || rules_.readOnly) return false;
  // The current state becomes the undo snapshot, so a second Undo redoes the change.
  auto current = std::make_unique<Snapshot>(Snapshot{std::move(text_), anchor_, caret_});
  text_ = std::move(undo_->text);
  anchor_ = std::min(undo_->anchor, text_.size());
  caret_ = std::min(undo_->caret, text_.size());
  undo_ = std::move(current);
  typingRun_ = false;
  modified_ = true;
  TextChanged();
  return true;
}

void EditModel::MoveTo(std::size_t index, bool extend) {
  caret_ = std::min(index, text_.size());
  if (!extend) anchor_ = caret_;
  typingRun_ = false;
}

void EditModel::MoveLeft(bool extend) {
  // A selection collapses to its edge without the caret moving further.
  if (HasSelection() && !extend) return MoveTo(SelectionStart(), false);
  MoveTo(Boundaries().PreviousStop(caret_), extend);
}

void EditModel::MoveRight(bool extend) {
  if (HasSelection() && !extend) return MoveTo(SelectionEnd(), false);
  MoveTo(Boundaries().NextStop(caret_), extend);
}

void EditModel::MoveWordLeft(bool extend) {
  MoveTo(Boundaries().PreviousWordStart(caret_), extend);
}

void EditModel::MoveWordRight(bool extend) {
  MoveTo(Boundaries().NextWordStart(caret_), extend);
}

void EditModel::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  typingRun_ = false;
}

void EditModel::SelectWordAt(std::size_t index) {
  std::size_t start = 0;
  std::size_t end = 0;
  Boundaries().WordAround(index, &start, &end);
  anchor_ = start;
  caret_ = end;
  typingRun_ = false;
}

void EditModel::Remember(bool typing) {
  // Typing on from where the last typed character went stays one step.
  if (!(typing && typingRun_ && undo_)) {
    undo_ = std::make_unique<Snapshot>(Snapshot{text_, anchor_, caret_});
  }
  typingRun_ = typing;
}

EditModel::Outcome EditModel::Replace(std::size_t start, std::size_t end, std::u16string_view with, bool typing) {
  // An empty range replaced by nothing leaves the undo snapshot and the version alone.
  if (start == end && with.empty()) return Outcome::Unchanged;
  Remember(typing);
  text_.replace(start, end - start, with);
  // The caret lands after the new text, with no selection.
  caret_ = anchor_ = start + with.size();
  modified_ = true;
  TextChanged();
  return Outcome::Changed;
}

void EditModel::TextChanged() {
  ++version_;
  // The boundaries describe the old text, so they are dropped and rebuilt on the next use.
  boundaries_.reset();
}

}  // namespace Nuvex
