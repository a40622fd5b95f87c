#pragma once

// Internal to libNuvex: the text entry window, class "Edit" (its contract
// is EditMessages.h). One TextEntry per window, kept in the window's user
// data from WM_NCCREATE to WM_NCDESTROY; windows that extend the class keep
// their own object elsewhere (MWindow's "Control" property).
//
// Index: TextEntry.cpp has the class, the messages, notifications and
// painting; TextEntryInput.cpp keys, characters, the mouse and the
// clipboard.

#include <memory>

#include "platform/window/WinTypes.h"
#include "toolkit/core/CRect.h"
#include "toolkit/core/EditMessages.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MFont.h"
#include "toolkit/core/internal/EditLayout.h"
#include "toolkit/core/internal/EditModel.h"

namespace Nuvex {

class TextEntry {
 public:
  static constexpr char kClassName[] = "Edit";
  // The blink period of the caret, and the window timer that drives it.
  static constexpr UINT kBlinkMs = 530;
  static constexpr UINT kBlinkTimer = 1;

  // Registers the class with the running window system (again after a
  // restart). False without one.
  static bool RegisterClass();
  static Platform::LRESULT Procedure(Platform::HWND, UINT, Platform::WPARAM, Platform::LPARAM);
  TextEntry(const TextEntry&) = delete;
  TextEntry& operator=(const TextEntry&) = delete;

 private:
  TextEntry(Platform::HWND hwnd, const Platform::CreateStruct* create);
  ~TextEntry();

  Platform::LRESULT Handle(UINT msg, Platform::WPARAM wParam, Platform::LPARAM lParam);
  Platform::LRESULT HandleEditMessage(UINT msg, Platform::WPARAM wParam, Platform::LPARAM lParam);

  // --- TextEntryInput.cpp -------------------------------------------------
  void OnKeyDown(UINT key);
  void OnChar(char16_t c);
  void OnButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnDoubleClick(int x, int y);
  void Copy();
  void Cut();
  void Paste();
  // Applies a user change: repaint, and the notifications when the text
  // changed. Returns false when the window went away meanwhile (a handler
  // of the notification may destroy it); the caller must then return.
  bool AfterEdit(EditModel::Outcome outcome, std::uint64_t versionBefore);
  // After a caret move or selection change.
  void AfterMove();

  // --- TextEntry.cpp ------------------------------------------------------
  // WM_COMMAND with `code` to the parent; false when this window is gone
  // afterwards.
  bool Notify(UINT code);
  bool Alive() const;
  void SyncRules();
  void InvalidateLayout();
  void EnsureLayout();
  CRect View() const;
  // Where the layout's (0, 0) lies in the client area.
  int OriginX();
  int OriginY();
  void ScrollToCaret();
  std::size_t IndexAtClient(int x, int y);
  void ShowCaretNow();
  void Paint();
  EditColors AskColors();

  Platform::HWND hwnd_;
  EditModel model_;
  EditLayout layout_;
  bool layoutStale_ = true;
  MFont font_;
  char16_t passwordChar_ = 0;
  int marginLeft_ = 1;
  int marginRight_ = 1;
  int scrollX_ = 0;
  int scrollY_ = 0;
  bool focused_ = false;
  bool caretOn_ = false;
  bool dragging_ = false;
  char16_t pendingHigh_ = 0;  // the first half of a pair typed as two characters
  int preferredX_ = -1;       // the column Up/Down keep, in layout pixels
  std::unique_ptr<MDC> buffer_;
};

}  // namespace Nuvex
