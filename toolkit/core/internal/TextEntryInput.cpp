// The text entry's input: keys, typed characters, the mouse and the
// clipboard (see TextEntry.h).

#include "platform/window/WindowSystem.h"
#include "toolkit/core/Clipboard.h"
#include "toolkit/core/internal/TextEntry.h"

namespace Nuvex {

using namespace Platform;

namespace {

WindowSystem* System() {
  return WindowSystem::Current();
}

bool IsDown(UINT key) {
  return (System()->GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

void TextEntry::OnKeyDown(UINT key) {
  bool ctrl = IsDown(VK_CONTROL);
  bool shift = IsDown(VK_SHIFT);
  bool multiLine = model_.GetRules().multiLine;
  SyncRules();
  std::uint64_t before = model_.Version();
  switch (key) {
    case VK_LEFT:
      ctrl ? model_.MoveWordLeft(shift) : model_.MoveLeft(shift);
      break;
    case VK_RIGHT:
      ctrl ? model_.MoveWordRight(shift) : model_.MoveRight(shift);
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!multiLine) {
        key == VK_UP ? model_.MoveLeft(shift) : model_.MoveRight(shift);
        break;
      }
      EnsureLayout();
      CRect caret = layout_.CaretRect(model_.Caret());
      if (preferredX_ < 0) preferredX_ = caret.left;
      std::size_t target = 0;
      if (layout_.IndexOnAdjacentLine(model_.Caret(), key == VK_UP ? -1 : 1, preferredX_, &target)) {
        model_.MoveTo(model_.Boundaries().StopAtOrBefore(target), shift);
      }
      int keep = preferredX_;
      AfterMove();
      preferredX_ = keep;  // a column kept over short lines
      return;
    }
    case VK_HOME:
    case VK_END: {
      std::size_t start = 0;
      std::size_t end = model_.Text().size();
      if (multiLine && !ctrl) {
        EnsureLayout();
        layout_.LineBounds(model_.Caret(), &start, &end);
      }
      model_.MoveTo(key == VK_HOME ? start : end, shift);
      break;
    }
    case VK_BACK:
      AfterEdit(model_.DeleteBackward(), before);
      return;
    case VK_DELETE:
      if (shift && !ctrl) return Cut();
      AfterEdit(model_.DeleteForward(), before);
      return;
    case VK_INSERT:
      if (ctrl && !shift) return Copy();
      if (shift && !ctrl) return Paste();
      return;
    case VK_RETURN:
      // A single line has no use for Enter, and its host may want it.
      if (multiLine) AfterEdit(model_.Insert(u"\r\n"), before);
      return;
    case 'A':
      if (!ctrl) return;
      model_.SelectAll();
      break;
    case 'C':
      if (ctrl) Copy();
      return;
    case 'X':
      if (ctrl) Cut();
      return;
    case 'V':
      if (ctrl) Paste();
      return;
    case 'Z':
      if (ctrl && model_.Undo()) AfterEdit(EditModel::Outcome::Changed, before);
      return;
    default:
      return;
  }
  AfterMove();
}

void TextEntry::OnChar(char16_t c) {
  // Keys with Ctrl type control characters, which are dropped below; the
  // key itself was handled at its key-down.
  if (c >= 0xD800 && c <= 0xDBFF) {
    pendingHigh_ = c;
    return;
  }
  char16_t pair[2] = {c, 0};
  std::u16string_view typed(pair, 1);
  if (c >= 0xDC00 && c <= 0xDFFF) {
    if (pendingHigh_ == 0) return;
    pair[0] = pendingHigh_;
    pair[1] = c;
    typed = std::u16string_view(pair, 2);
  }
  pendingHigh_ = 0;
  if (c == u'\r' || c == u'\n') return;  // Enter is a key, handled at its key-down
  SyncRules();
  std::uint64_t before = model_.Version();
  AfterEdit(model_.Insert(typed, true), before);
}

void TextEntry::OnButtonDown(int x, int y) {
  WindowSystem* ws = System();
  if (ws->GetFocus() != hwnd_) {
    ws->SetFocus(hwnd_);
    if (!Alive()) return;  // a focus handler removed the entry
  }
  EnsureLayout();
  model_.MoveTo(IndexAtClient(x, y), IsDown(VK_SHIFT));
  dragging_ = true;
  ws->SetCapture(hwnd_);
  AfterMove();
}

void TextEntry::OnMouseMove(int x, int y) {
  if (!dragging_) return;
  std::size_t index = IndexAtClient(x, y);
  if (index == model_.Caret()) return;
  model_.MoveTo(index, true);
  AfterMove();
}

void TextEntry::OnDoubleClick(int x, int y) {
  model_.SelectWordAt(IndexAtClient(x, y));
  AfterMove();
}

void TextEntry::Copy() {
  // What a password entry holds never leaves it.
  if (passwordChar_ != 0 || !model_.HasSelection()) return;
  // The in-process clipboard always takes it; once the desktop's is
  // behind it, a refused copy simply leaves the old content.
  Clipboard::SetText(CString(model_.SelectedText()));
}

void TextEntry::Cut() {
  SyncRules();
  if (passwordChar_ != 0 || !model_.HasSelection() || model_.GetRules().readOnly) return;
  Copy();
  std::uint64_t before = model_.Version();
  AfterEdit(model_.DeleteSelection(), before);
}

void TextEntry::Paste() {
  CString text;
  if (!Clipboard::GetText(&text)) return;
  SyncRules();
  std::uint64_t before = model_.Version();
  AfterEdit(model_.Insert(text.View()), before);
}

bool TextEntry::AfterEdit(EditModel::Outcome outcome, std::uint64_t versionBefore) {
  bool changed = model_.Version() != versionBefore;
  if (changed) InvalidateLayout();
  AfterMove();
  if (changed && (!Notify(EN_UPDATE) || !Notify(EN_CHANGE))) return false;
  if (outcome == EditModel::Outcome::Cut && !Notify(EN_MAXTEXT)) return false;
  return true;
}

void TextEntry::AfterMove() {
  preferredX_ = -1;
  ScrollToCaret();
  ShowCaretNow();
}

}  // namespace Nuvex
