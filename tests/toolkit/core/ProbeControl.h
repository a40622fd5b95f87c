#pragma once

// Test controls that record what reaches them.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/MControl.h"
#include "toolkit/core/MObject.h"

namespace NuvexTest {

using Nuvex::BOOL;
using Nuvex::CPoint;
using Nuvex::CRect;
using Nuvex::LPARAM;
using Nuvex::LRESULT;
using Nuvex::MControl;
using Nuvex::UINT;
using Nuvex::WPARAM;

// One shared journal, so the order of calls across controls is visible.
using Journal = std::vector<std::string>;

inline std::string At(CPoint pt) {
  return "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
}

// A leaf or container that writes "<name> <hook> (x,y)" for every hook.
// Moves are answered with 1 inside the rectangle, as buttons do, so the
// control can become hot. It keeps the focused flag like controls that show
// focus.
class ProbeControl : public MControl {
 public:
  ProbeControl(Nuvex::MObject* parent, std::string name, UINT id, CRect rc, Journal* journal)
      : MControl(parent, id, rc, 1, 1, 1), name_(std::move(name)), journal_(journal) {}
  ~ProbeControl() override {
    if (onDestroy) onDestroy();
    Log("deleted");
  }

  void DrawControl(Nuvex::HDC&, CRect) override {
    if (logDraw) Log("draw");
  }
  int SetControlFocus(int focus) override {
    focused_ = focus;
    Log(focus ? "focus" : "unfocus");
    return MControl::SetControlFocus(focus);
  }
  int OnControlMouseMove(UINT, CPoint pt) override {
    Log("move " + At(pt));
    bool inside = rect_.PtInRect(pt);
    if (onMove) onMove();  // may delete this control: nothing of it is read afterwards
    return inside ? 1 : 0;
  }
  int OnControlLButtonDown(UINT, CPoint pt) override {
    Log("down " + At(pt));
    SendMessageW(Nuvex::Press, 0, 0);
    return 1;
  }
  int OnControlLButtonUp(UINT, CPoint pt) override {
    Log("up " + At(pt));
    if (rect_.PtInRect(pt)) SendMessageW(Nuvex::Click, 0, 0);
    return 1;
  }
  int OnControlLButtonDblClk(UINT, CPoint pt) override {
    Log("dblclk " + At(pt));
    return 1;
  }
  int OnControlRButtonDown(UINT, CPoint pt) override {
    Log("rdown " + At(pt));
    return 1;
  }
  int OnControlRButtonUp(UINT, CPoint pt) override {
    Log("rup " + At(pt));
    return 1;
  }
  int OnControlScroll(int, UINT direction, CPoint) override {
    Log("scroll " + std::to_string(direction));
    return takesWheel ? 1 : 0;
  }
  int OnControlKeyDown(UINT key, UINT, UINT modifier) override {
    Log("key " + std::to_string(key) + " " + std::to_string(modifier));
    int taken = takesKeys ? 1 : 0;
    if (onKey) onKey();
    return taken;
  }
  int OnControlTimer() override {
    ++ticks;
    if (onTick) onTick();
    return 1;
  }
  // Lets a test make a control set the double-click mode of a container.
  void SetDoubleClickMode(BOOL mode) { dblClk_ = mode; }
  void SetFocusedFlag(BOOL focused) { focused_ = focused; }

  bool logDraw = false;
  bool takesWheel = false;
  bool takesKeys = false;
  int ticks = 0;
  // Called last in their hooks, so they may delete the control.
  std::function<void()> onTick;
  std::function<void()> onMove;
  std::function<void()> onKey;
  std::function<void()> onDestroy;

 private:
  void Log(const std::string& what) {
    if (journal_ != nullptr) journal_->push_back(name_ + " " + what);
  }

  std::string name_;
  Journal* journal_;
};

// The owner of a tree outside any window: records events and repaint
// requests.
class RecordingParent : public Nuvex::MObject {
 public:
  struct Event {
    UINT id;
    UINT code;
  };

  LRESULT OnBaseMessage(UINT id, UINT code, WPARAM, LPARAM) override {
    events.push_back({id, code});
    if (onEvent) onEvent(id, code);
    return 0;
  }
  LRESULT OnControlUpdate(CRect rc, BOOL, MControl*) override {
    repaints.push_back(rc);
    return 0;
  }

  std::vector<Event> events;
  std::vector<CRect> repaints;
  std::function<void(UINT, UINT)> onEvent;
};

}  // namespace NuvexTest
