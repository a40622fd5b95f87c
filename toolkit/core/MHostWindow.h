#pragma once

#include <memory>

#include "toolkit/core/MAirBladder.h"
#include "toolkit/core/MControl.h"
#include "toolkit/core/MObject.h"
#include "toolkit/core/MShadow.h"
#include "toolkit/core/MWindow.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

// A window that hosts a control tree: the window side (MWindow) and the root
// object of the tree (MObject) with the embedded PaintManager. Dialogs and
// popup windows derive from it. Messages first reach the host's own hooks,
// then the manager, then the default procedure.
//
// Thread rule: UI thread only, except PostMessageW and InvalidateRect.
class NUVEX_API MHostWindow : public MWindow, public MObject {
 public:
  MHostWindow();
  // Destroys a window still open, then the controls go with the manager.
  ~MHostWindow() override;

  // --- MObject side: the tree's root ---------------------------------------
  LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;  // OnMessage
  LRESULT OnControlUpdate(CRect rc, BOOL erase, MControl* control) override;         // the manager's

  // --- MWindow ------------------------------------------------------------------
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  int PreTranslateMessage(MSG* msg) override;  // the manager's Tab handling
  // Binds the manager, reads the client area and calls InitUI. Returns 0
  // and does nothing when the window was not created, so an override that
  // calls it first knows whether to do its own work.
  int OnInitDialog() override;
  void OnDestroyMessage(HWND hwnd) override;

  // --- hooks --------------------------------------------------------------------
  virtual void InitUI(CRect client);  // build the controls
  virtual void UISize(CRect client);  // lay them out
  virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
  // Message 1090: posts WM_CLOSE with the same parameters; 1.
  virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
  virtual int OnCreate(Platform::CreateStruct* create);  // drops caption and frame; 1
  virtual int OnSize(UINT type, int cx, int cy);
  virtual int OnMouseMove(UINT flags, CPoint pt);
  virtual int OnMouseLeave();
  virtual int OnMouseHover(UINT flags, CPoint pt);
  virtual int OnMouseWheel(UINT flags, int delta, CPoint screenPt);
  virtual int OnLButtonDown(UINT flags, CPoint pt);
  virtual int OnLButtonUp(UINT flags, CPoint pt);
  virtual int OnLButtonDblClk(UINT flags, CPoint pt);
  virtual int OnRButtonDown(UINT flags, CPoint pt);
  virtual int OnRButtonUp(UINT flags, CPoint pt);
  virtual int OnRButtonDblClk(UINT flags, CPoint pt);
  virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual int OnNcActivate(BOOL active);
  virtual int OnWindowPosChanging(Platform::WindowPos* pos);
  virtual int OnWindowPosChanged(Platform::WindowPos* pos);
  virtual int OnPaint();
  // Every WM_TIMER before the manager's own timers run.
  virtual void OnTimer(UINT id);
  virtual int OnClose();
  virtual int OnDestroy();
  virtual int PostNcDestroy();

  // --- the tree -------------------------------------------------------------------
  MControl* CreateControl(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                          BOOL enabled);
  MControl* CreateArea(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  MControl* GetControl(UINT id) { return manager_.GetControl(id); }
  const std::vector<MControl*>& GetControls() const { return manager_.GetControls(); }
  PaintManager& GetPaintManager() { return manager_; }
  // The client area as of creation or the last size change.
  CRect GetClientArea() const { return client_; }

  void SetFocusControl(MControl* control) { manager_.SetFocusControl(control); }
  UINT SetMTimer(UINT periodMs) { return manager_.SetMTimer(periodMs); }
  void KillMTimer(UINT id) { manager_.KillMTimer(id); }
  void SetLayeredWindow(BOOL layered) { manager_.SetLayeredWindow(layered); }
  void EnableWndDrag(BOOL enable) { manager_.EnableWndDrag(enable); }
  void SetCaptionRect(CRect rc) { manager_.SetCaptionRect(rc); }
  void SetScrollResID(UINT vertical, UINT horizontal) { manager_.SetScrollResID(vertical, horizontal); }
  void SetTooltip(const CString& text, CRect rc) { manager_.SetTooltip(text, rc); }
  void ClearTooltip() { manager_.ClearTooltip(); }

  // --- bubble message and shadow --------------------------------------------------
  // The window's bubble, made on first use (owned by this window, with the
  // skin's "img_tip_bk.png" background and arrows), gets the message; see
  // MAirBladder. 1; 0 without a window or for a null text.
  int SetAirBladderMsg(const char16_t* text, CPoint anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
  // Shows (without taking the activation) or hides the bubble. With an
  // owner id: showing makes that control the bubble's owner, and hiding is
  // refused (0) unless it is the owner. 0 when there is no bubble, else 1.
  int ShowAirBladder(int show, UINT ownerId);
  MAirBladder* GetAirBladder() const { return bubble_.get(); }
  UINT GetAirBladderOwner() const { return bubbleOwner_; }
  // The host window of a control tree's manager (null when it has none):
  // how controls reach the bubble.
  static MHostWindow* HostOf(PaintManager* manager);
  // Settings only: no shadow window is ever made.
  MShadow& GetShadow() { return shadow_; }

 protected:
  PaintManager manager_;
  CRect client_;

 private:
  std::unique_ptr<MAirBladder> bubble_;
  UINT bubbleOwner_ = 0;
  MShadow shadow_;
};

}  // namespace Nuvex
