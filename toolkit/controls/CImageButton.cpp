#include "toolkit/controls/CImageButton.h"

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MHostWindow.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
// The icon sits a little right of and above the centre, where the skin's
// frames leave room for it.
constexpr int kIconShiftX = 2;
constexpr int kIconShiftY = -4;
}  // namespace

CImageButton::CImageButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rc, title, visible, enabled) {}

CImageButton::~CImageButton() {
  HideBubble();
}

void CImageButton::DrawFrame(MGraphics& g, const CRect& face, int frame) {
  ButtonStrip::DrawNatural(g, image_, frameWidth_, frameHeight_, frame, CPoint{face.left, face.top});
  if (!icon_) return;
  CPoint at{face.left + (face.Width() - iconWidth_) / 2 + kIconShiftX,
            face.top + (face.Height() - iconHeight_) / 2 + kIconShiftY};
  ButtonStrip::DrawNatural(g, icon_.get(), iconWidth_, iconHeight_, 0, at);
}

void CImageButton::OnStateChanged(int before) {
  int now = GetState();
  if (now == 1 && before != 2) {
    ShowBubble();
  } else if (now == 0 || now == 3) {
    HideBubble();
  }
}

void CImageButton::ShowBubble() {
  if (bubbleMode_ != AIRBLADDER_MODE_RIGHT && bubbleMode_ != AIRBLADDER_MODE_LEFT) return;
  MHostWindow* host = MHostWindow::HostOf(manager_);
  if (host == nullptr || title_.IsEmpty()) return;
  CPoint anchor{bubbleMode_ == AIRBLADDER_MODE_RIGHT ? rect_.right : rect_.left, rect_.top + rect_.Height() / 2};
  host->ClientToScreen(&anchor);
  if (host->SetAirBladderMsg(title_.GetString(), anchor, AIRBLADDER_TYPE_HELP, bubbleMode_) == 0) return;
  // Owned by this button, so hiding it later never takes away another
  // control's bubble.
  host->ShowAirBladder(1, id_);
  bubbleShown_ = true;
}

void CImageButton::HideBubble() {
  if (!bubbleShown_) return;
  bubbleShown_ = false;
  // A window being torn down has dropped its handle first; its bubble goes
  // with it.
  if (manager_ == nullptr || manager_->GetPaintWnd() == nullptr) return;
  if (MHostWindow* host = MHostWindow::HostOf(manager_)) host->ShowAirBladder(0, id_);
}

}  // namespace Nuvex
