#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/ControlList.h"
#include "toolkit/core/FontRegistry.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/NuvexExport.h"
#include "toolkit/core/PaintOverlay.h"
#include "toolkit/core/WindowInput.h"
#include "toolkit/core/WindowPainter.h"

namespace Nuvex {

class ControlTimers;
class SharedTimer;

// The window half of a control tree's host: the two top-level lists (areas,
// then controls), input routing from window messages to the controls, focus
// and Tab order, tooltips, capture and window dragging, size limits, the
// control timers and the shared animation timer, repaint requests and the
// paint itself.
//
// Thread rule: UI thread only, except InvalidateRect and Invalidate, which
// any thread may call. The shared timer's ticks arrive as a posted message
// and run on the UI thread. Routing survives handlers that remove controls
// or destroy the window: no list lock is held while a control runs, and
// nothing of the manager is touched once a handler destroyed it.
class NUVEX_API PaintManager {
 public:
  PaintManager();
  ~PaintManager();  // DestroyData
  PaintManager(const PaintManager&) = delete;
  PaintManager& operator=(const PaintManager&) = delete;

  // Binds the manager to a new window and adds the toolkit's font ("Open
  // Sans Semibold", 106) to the font registry; nothing for a null or dead
  // handle.
  void Init(HWND hwnd, MWindow* owner);
  bool IsInitialised() const { return initialised_; }
  HWND GetPaintWnd() const { return hwnd_.load(); }
  MWindow* GetMDialog() const { return owner_; }
  CRect GetClientRect() const;
  CRect GetWindowRect() const;

  // --- appearance and window rules ------------------------------------------
  void SetBackColor(COLORREF back, COLORREF border);
  COLORREF GetBackColor() const { return backColor_; }
  COLORREF GetBorderColor() const { return borderColor_; }
  // Presses on empty space inside it drag the window.
  void SetCaptionRect(CRect rc) { caption_ = rc; }
  CRect GetCaptionRect() const { return caption_; }
  void EnableWndDrag(BOOL enable) { wndDrag_ = enable; }
  // 0 means no limit.
  void SetWindowMaxSize(int cx, int cy);
  // The minimum size; the "Mix" spelling is kept on purpose: callers use this name.
  void SetWindowMixSize(int cx, int cy);
  CPoint GetWindowMinSize() const { return minSize_; }
  CPoint GetWindowMaxSize() const { return maxSize_; }
  void SetLayeredWindow(BOOL layered) { layered_ = layered; }
  BOOL IsLayered() const { return layered_; }
  void SetScrollResID(UINT vertical, UINT horizontal);

  // --- painting ---------------------------------------------------------------
  // The background picture from the skin folder (not cached), replacing the
  // previous one: 1, or 0 and no picture (the colours are drawn instead).
  int LoadBKImage(const CString& fileName);
  // From the program's resources, which hold no pictures on this platform:
  // always 0, and the window has no picture.
  int LoadBKImage(UINT id, const CString& type);
  // 0: the picture at its own size at the top-left corner; 1: a nine-slice
  // over the client area with corner `param`. Default (0, 4).
  void SetBackMode(int mode, int param);
  const WindowPainter& GetPainter() const { return painter_; }
  // The overlay message box (see PaintOverlay); an empty text removes it.
  void SetMessage(const CString& text, CRect rc, int fontHeight = PaintOverlay::kDefaultFontHeight);
  void SetProgress(int percent, const CString& text, CRect rc);
  const PaintOverlay& GetOverlay() const { return overlay_; }
  // The buffer and drawing session of the paint in progress, null outside
  // a paint.
  HDC GetPaintDC() const { return painter_.GetPaintDC(); }
  MGraphics* GetPaintGraphics() const { return painter_.GetPaintGraphics(); }
  UINT GetScrollResIDVertical() const { return scrollResVertical_; }
  UINT GetScrollResIDHorizontal() const { return scrollResHorizontal_; }

  // --- pictures and fonts of the window -------------------------------------
  // Any thread (each cache has its own lock). Entries stay valid until
  // ClearImgResInfo / ClearTempFont, which the window's teardown calls.
  //
  // A picture of the skin folder with `frames` frames; the first request for
  // a name decides the frame count. Null when it cannot be decoded.
  ImgResInfo* AddImgResInfo(const CString& fileName, int frames);
  // A built-in picture: fromProgram 0 asks the toolkit (101 horizontal, 102
  // vertical scroll bar); the program carries no picture resources on this
  // platform, so fromProgram 1 is always null. The type names the format
  // and is not needed to decode.
  ImgResInfo* AddImgResInfo(UINT id, const CString& type, int frames, BOOL fromProgram);
  void ClearImgResInfo();
  const MFontFamily* FindTempFont(const CString& name);
  const MFontFamily* AddTempFont(const CString& name, const CString& file);
  const MFontFamily* AddTempFont(const CString& name, UINT id);
  void ClearTempFont();
  ImageCache& GetImageCache() { return imageCache_; }
  FontRegistry& GetFontRegistry() { return fontRegistry_; }

  // --- the tree -------------------------------------------------------------
  // A new control from the dialog factory in the areas (kind 0) or the
  // controls (kind 1), given this manager; null for an unknown class name.
  MControl* CreateControl(int kind, MObject* parent, const char16_t* className, UINT id, CRect rc,
                          const char16_t* title, BOOL visible, BOOL enabled);
  // Takes ownership of a control built by the caller, gives it this manager
  // (unless it has one) and appends it.
  void AddControl(MControl* control);
  void AddArea(MControl* area);
  const std::vector<MControl*>& GetControls() const { return controls_.Items(); }
  const std::vector<MControl*>& GetAreaControls() const { return areas_.Items(); }
  MControl* GetControl(UINT id);
  // Deletes a top-level control (or area); 0 when it is not one.
  int RemoveControl(MControl* control);
  void ClearAllControls();
  void ClearAreaControls();
  void ClearControls();

  // --- focus, hover, tooltip --------------------------------------------------
  // Unfocuses the old focus control, focuses the new one (null: none).
  void SetFocusControl(MControl* control);
  MControl* GetFocusControl() const { return focus_; }
  MControl* GetHoverControl() const { return hot_; }
  MControl* GetNextFocusableControl();
  MControl* GetPrevFocusableControl();
  // Shows the window's tooltip with `text` beside `rc` for `owner`.
  void SetTooltip(const CString& text, CRect rc, MControl* owner = nullptr);
  void ClearTooltip();
  MControl* GetTooltipOwner() const { return tooltipOwner_; }
  UINT GetTooltipCtrlID() const { return tooltipId_; }
  void SetTooltipCtrlID(UINT id) { tooltipId_ = id; }
  void SetCursor(Platform::CursorShape cursor);

  // --- window services --------------------------------------------------------
  void SetCapture();
  void ReleaseCapture();
  BOOL IsCaptured() const { return captured_; }
  // Both call the window procedure now.
  LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
  // Any thread. A layered window is always invalidated whole.
  void Invalidate();
  void InvalidateRect(CRect rc, BOOL erase);
  // A repaint request from a top-level control: its later siblings over the
  // area are redrawn too.
  LRESULT OnControlUpdate(CRect rc, BOOL erase, MControl* control);

  // --- timers -------------------------------------------------------------------
  // Control timers (window timers on the UI thread); see ControlTimers.
  // Nothing, 0, while the manager has no window.
  int SetTimer(MControl* control, UINT key, UINT ms);
  int KillTimer(MControl* control, UINT key);
  void KillTimer(MControl* control);
  void ClearTimers();
  // The shared animation timer (see SharedTimer): the window's animation
  // period, its id, 0 without a window. Ticks call OnTimer of the
  // registered controls that want ticks and are shown (with shown
  // parents), on the UI thread; the timer runs only while such a control
  // exists.
  UINT SetMTimer(UINT periodMs);
  void KillMTimer(UINT id);  // returns after a running tick has finished
  void KillMTimer();
  int AddMTimer(MControl* control);    // 1; 0 for null
  int DeleteTimer(MControl* control);  // 1 when it was registered
  // A control's wish for ticks or its visibility changed.
  void UpdateTickDemand();
  // The shared timer's thread runs.
  bool IsMTimerTicking() const;

  // --- messages -------------------------------------------------------------------
  // The window's messages after the host's own hooks; non-zero is the
  // result, 0 leaves the message to the default procedure.
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Tab and Shift+Tab move the focus between top-level controls.
  int PreTranslateMessage(MSG* msg);
  // The window is gone. Released in this order: the background picture and
  // the paint buffer, the timers, the areas then the controls, the image
  // cache, the fonts; every gesture and focus state is dropped.
  void DestroyData();
  // A control is being destroyed: nothing keeps a reference to it.
  void ForgetControl(MControl* control);

 private:
  friend class WindowPainter;
  friend class WindowInput;
  friend class PaintOverlay;

  Platform::WindowSystem* System() const;
  MControl* NextFocusable(bool forward);

  void OnGetMinMaxInfo(Platform::MinMaxInfo* info);
  static UINT KeyModifier();

  std::atomic<HWND> hwnd_{nullptr};
  MWindow* owner_ = nullptr;
  BOOL initialised_ = 0;
  COLORREF backColor_ = 0x110B06;
  COLORREF borderColor_ = 0xE6FF49;
  CRect caption_;
  CPoint maxSize_;
  CPoint minSize_;
  std::atomic<BOOL> layered_{0};
  UINT scrollResVertical_ = 0;
  UINT scrollResHorizontal_ = 0;
  BOOL tracking_ = 0;
  BOOL pressed_ = 0;
  BOOL doubleClick_ = 0;
  BOOL rightPressed_ = 0;
  BOOL captured_ = 0;
  BOOL wndDrag_ = 1;
  BOOL active_ = 0;
  MControl* hot_ = nullptr;
  MControl* focus_ = nullptr;
  MControl* tooltipOwner_ = nullptr;
  UINT tooltipId_ = 0;
  bool tooltipShown_ = false;
  ControlList areas_;
  ControlList controls_;
  // Held by pointer so that their headers stay inside the library; timer
  // calls are rare next to paints and input, so the extra step costs nothing.
  std::unique_ptr<ControlTimers> timers_;
  std::unique_ptr<SharedTimer> sharedTimer_;
  ImageCache imageCache_;
  FontRegistry fontRegistry_;
  WindowPainter painter_{*this};
  WindowInput input_{*this};
  PaintOverlay overlay_{*this};
};

}  // namespace Nuvex
