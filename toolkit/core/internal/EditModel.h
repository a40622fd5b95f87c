#pragma once

// Internal to libNuvex: the text entry's model, without a window: the text,
// the caret and selection, one level of undo, the limit and the rules for
// what the user may put in. Positions are UTF-16 indexes; the caret only
// ever stands on a caret stop (TextBoundaries), except where the program
// puts it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/internal/TextBoundaries.h"

namespace Nuvex {

class EditModel {
 public:
  // The largest limit (EM_SETLIMITTEXT 0) and the one an entry starts with.
  static constexpr std::size_t kMaxLimit = 0x7FFFFFFE;
  static constexpr std::size_t kDefaultLimit = 32767;

  // What a user change did.
  enum class Outcome {
    Unchanged,  // nothing to do (an empty paste, Backspace at the start)
    Refused,    // not allowed: read-only, not digits in a digits-only entry
    Changed,
    Cut,  // changed, or not, but the input was cut at the limit
  };

  struct Rules {
    bool multiLine = false;
    bool digitsOnly = false;
    bool readOnly = false;
  };

  const std::u16string& Text() const { return text_; }
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  bool HasSelection() const { return anchor_ != caret_; }
  std::u16string SelectedText() const;
  const TextBoundaries& Boundaries() const;
  // Grows with every change of the text.
  std::uint64_t Version() const { return version_; }

  Rules& GetRules() { return rules_; }
  const Rules& GetRules() const { return rules_; }
  std::size_t Limit() const { return limit_; }
  // 0 means kMaxLimit; never cuts text already there.
  void SetLimit(std::size_t limit);
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // --- the program ------------------------------------------------------
  // Replaces the text as it is (no limit, no cleaning); the caret goes to
  // the start, undo is forgotten, the modified flag cleared. False when the
  // text was already this.
  bool SetText(std::u16string text);
  // Selects [anchor, caret], each clamped to the text and moved off the
  // middle of a surrogate pair.
  void Select(std::size_t anchor, std::size_t caret);

  // --- the user ---------------------------------------------------------
  // Replaces the selection with `input` after cleaning it (see
  // EditMessages.h). `typing` merges consecutive typed characters into one
  // undo step.
  Outcome Insert(std::u16string_view input, bool typing = false);
  // Backspace / Delete: the selection, else the grapheme before / after the
  // caret.
  Outcome DeleteBackward();
  Outcome DeleteForward();
  // Removes the selection (cut).
  Outcome DeleteSelection();
  // Swaps the text with the one before the last change. False when there
  // is none.
  bool Undo();
  bool CanUndo() const { return undo_ != nullptr; }

  // Caret moves; `extend` keeps the anchor (Shift).
  void MoveTo(std::size_t index, bool extend);
  // Left/Right: a grapheme, or with a selection and no `extend`, to its
  // start / end.
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveWordLeft(bool extend);
  void MoveWordRight(bool extend);
  void SelectAll();
  void SelectWordAt(std::size_t index);

  // The text `input` would become before the limit: control characters
  // dropped, line breaks as the entry takes them.
  std::u16string Clean(std::u16string_view input) const;

 private:
  struct Snapshot {
    std::u16string text;
    std::size_t anchor;
    std::size_t caret;
  };
  void Remember(bool typing);
  Outcome Replace(std::size_t start, std::size_t end, std::u16string_view with, bool typing);
  void TextChanged();

  std::u16string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t limit_ = kDefaultLimit;
  Rules rules_;
  bool modified_ = false;
  std::unique_ptr<Snapshot> undo_;
  bool typingRun_ = false;  // the last change was typing at the caret
  std::uint64_t version_ = 0;
  mutable std::unique_ptr<TextBoundaries> boundaries_;
};

}  // namespace Nuvex
