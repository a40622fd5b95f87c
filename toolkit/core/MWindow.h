#pragma once

#include <atomic>
#include <string>

#include "toolkit/core/CPoint.h"
#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// How a top-level window is shown, chosen before Create (child windows
// ignore it).
enum class WindowKind : int {
  // An ordinary window of the desktop, transient for its owner; it never
  // takes the pointer or the keyboard from other programs.
  Managed = 0,
  // A popup (menus, drop-downs, bubbles): placed by us above everything,
  // it holds the pointer while shown so that a press anywhere else closes
  // it; one that never activates (the bubble) leaves the pointer alone.
  Popup = 1,
  // A popup that also takes the keyboard focus while shown and gives it
  // back when it closes, for one that holds an edit.
  FocusPopup = 2,
};

// A window bound to an object: the window procedure turns messages into
// calls of OnWindowMessage on the object that created the window. Every
// wrapper checks the handle first and does nothing (0, null, -1) for a
// window that does not exist.
//
// Thread rule: UI thread only, except PostMessageW and InvalidateRect, which
// any thread may call; that is how other threads reach a window.
class NUVEX_API MWindow {
 public:
  MWindow();
  MWindow(const MWindow&) = delete;
  MWindow& operator=(const MWindow&) = delete;
  // A window still open is detached from the object and destroyed.
  virtual ~MWindow();

  virtual const char16_t* GetWindowClassName();  // "MWindow"
  // Non-null extends an existing window class: the toolkit's text entry
  // u"Edit" (EditMessages.h) or any class registered before. The window
  // then has the base class's procedure as its previous procedure, which
  // OnWindowMessage falls through to. Create fails for a class that does
  // not exist.
  virtual const char16_t* GetSuperClassName();
  virtual int ShowWindow(int nCmdShow);
  // Every message of the window, WM_NCCREATE included; the default hands it
  // to the previous procedure (the base class's for an extended class, else
  // the platform's default).
  virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Called by the modal loop for every message; 1 consumes it.
  virtual int PreTranslateMessage(MSG* msg);
  // Called by Create after the attempt, also when it failed.
  virtual int OnInitDialog();
  // The window is gone (after its last message); the object lives on.
  virtual void OnDestroyMessage(HWND hwnd);

  // Registers the class and creates the window with this object as its
  // creation parameter, then calls OnInitDialog. Returns the handle (the
  // existing one when the window exists), or null on failure.
  HWND Create(HWND parent, const char16_t* title, UINT style, UINT exStyle, CRect rc);
  // The kind the next Create gives a top-level window; Managed until set.
  // The styles never make a popup.
  void SetWindowKind(WindowKind kind) { kind_ = kind; }
  WindowKind GetWindowKind() const { return kind_; }
  HWND GetSafeHwnd() const { return hwnd_.load(); }
  HWND GetParentHwnd() const { return parent_; }
  UINT GetStyle() const;
  UINT GetExStyle() const;
  // new = (old & ~remove) | add; 0 when unchanged, else 1 (and the frame is
  // updated with SetWindowPos when swpFlags is not 0).
  int ModifyStyle(UINT remove, UINT add, UINT swpFlags = 0);
  int ModifyExStyle(UINT remove, UINT add, UINT swpFlags = 0);

  BOOL GetClientRect(CRect* rc) const;
  BOOL GetWindowRect(CRect* rc) const;
  BOOL ClientToScreen(CPoint* pt) const;
  BOOL ClientToScreen(CRect* rc) const;
  BOOL ScreenToClient(CPoint* pt) const;
  BOOL ScreenToClient(CRect* rc) const;
  BOOL SetWindowTextW(const char16_t* text);
  CString GetWindowTextW() const;
  int GetWindowTextLengthW() const;  // -1 without a window
  BOOL EnableWindow(BOOL enable);
  BOOL IsWindowEnabled() const;
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL InvalidateRect(const CRect* rc, BOOL erase);  // any thread
  HWND SetCapture();
  BOOL ReleaseCapture();
  HWND SetFocus();
  UINT SetTimer(UINT id, UINT ms);
  BOOL KillTimer(UINT id);
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint = 1);
  BOOL MoveWindow(CRect rc, BOOL repaint = 1);
  LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
  BOOL PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);  // any thread
  BOOL DestroyWindow();

  // Shows the window and runs a message loop until it is destroyed, with
  // its owner disabled meanwhile. Returns the wParam of the WM_CLOSE that
  // ended it, 0 when the window was destroyed without one, (UINT)-1 when it
  // did not exist. A quit message ends the loop and is posted again for the
  // outer loop. A message the window's PreTranslateMessage consumes is not
  // looked at, so a window may refuse a WM_CLOSE there.
  UINT ShowModal(int nCmdShow = SW_SHOW);
  // Centres on relativeTo, else the owner (when shown and not minimised),
  // else the work area; a child window centres in its parent. Kept inside
  // the work area (the parent for a child).
  void CenterWindow(MWindow* relativeTo = nullptr);
  // Centres in the work area whatever the owner; a child centres in its
  // parent.
  void CenterOnScreen();
  // Raises and activates the window, restoring it when minimised.
  void BringToTop();

  // The window's icon for the desktop (task bar, switcher, title bar): every
  // size of an icon file (.ico), or one PNG picture. `file` is a name in
  // the skin folder ("Trelvix.ico") or a full path. 0 when the window does
  // not exist or the file is missing or not a readable icon or PNG.
  BOOL SetIcon(const char16_t* file);

  // Marks this top-level window with `name` so that another process of the
  // user can find it with RaiseWindowNamed (the single-instance hand-over).
  BOOL PublishName(const char16_t* name);
  // Finds a window published under `name` by any process, raises, shows and
  // activates it. 0 when there is none or no display is open.
  static BOOL RaiseWindowNamed(const char16_t* name);

 protected:
  using Procedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
  // The previous procedure's handling for `hwnd`: the extended class's
  // procedure, else the platform's default.
  LRESULT DefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefaultProcOf(previous_, hwnd, msg, wParam, lParam);
  }
  // The same for a caller whose object a handler may have deleted meanwhile:
  // it reads BaseProcedure() first and passes it here.
  Procedure BaseProcedure() const { return previous_; }
  static LRESULT DefaultProcOf(Procedure base, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // Own classes keep the object in the window's user data; extended ones in
  // its "Control" property, since the base class's procedure may use the
  // user data itself.
  static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT Dispatch(MWindow* self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The object of `hwnd`, bound to it on WM_NCCREATE (in the property for
  // an extended class, else in the user data); null when none.
  static MWindow* BoundObject(HWND hwnd, UINT msg, LPARAM lParam, bool extended);
  // Registers this object's class and sets the previous procedure; false
  // when the class or the one it extends cannot be had.
  bool RegisterOwnClass(const std::string& className);
  void Unbind(HWND hwnd);
  // Centres on `around` when it is shown and not minimised, else in the
  // work area.
  void CenterAround(HWND around);

  HWND parent_ = nullptr;
  // The base class's procedure of an extended class; null for own classes.
  Procedure previous_ = nullptr;
  WindowKind kind_ = WindowKind::Managed;
  std::atomic<HWND> hwnd_{nullptr};
};

}  // namespace Nuvex
