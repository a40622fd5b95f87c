/*
 * Builds and runs the program's skinned message box. Run creates a topmost window titled
 * "MessageBox", centres it and runs it modally. The toolkit calls InitUI to lay out the caption,
 * the message and the buttons, and it routes clicks and keys to OnMessage and OnKeyDown, which end
 * the loop. The click handler sets firstButtonClicked_, and Run reads that flag after the loop to
 * choose the result.
 */
#include "app/ui/CUIMessageBox.h"

#include <utility>

#include "app/config/Language.h"
#include "platform/window/WinTypes.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MRender.h"

namespace Zorvane {

using Nuvex::CRect;
using Nuvex::CString;
using Nuvex::HWND;
using Nuvex::LPARAM;
using Nuvex::LRESULT;
using Nuvex::UINT;
using Nuvex::WPARAM;

namespace {

constexpr int kWidth = 430;
constexpr int kHeight = 230;
constexpr int kFontWidth = 16;
constexpr int kBackCorner = 30;

constexpr int kOkText = 20;
constexpr int kYesText = 23;
constexpr int kNoText = 25;

// Alignment codes of text controls: centred both ways, or top for the
// vertical.
constexpr UINT kCentre = 1;
constexpr UINT kMiddle = 4;
constexpr UINT kTop = 0;

// Null when creation failed or the control is not a text control; every caller then skips its
// styling.
Nuvex::MControlFont* AsText(Nuvex::MControl* control) {
  return dynamic_cast<Nuvex::MControlFont*>(control);
}

}  // namespace

CUIMessageBox::CUIMessageBox(CString message, CString caption, int style)
    : message_(std::move(message)), caption_(std::move(caption)), style_(style) {}

int CUIMessageBox::Run(HWND owner) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  // Without a window system, or off the UI thread, no window is made and the result is the
  // declining 2.
  if (ws == nullptr || !ws->IsUiThread()) return kOther;
  // DeviceMainDlg::ClosePopups looks for the title "MessageBox" when it closes an open box.
  if (!CreateTopmost(owner, u"MessageBox", kWidth, kHeight)) return kOther;
  CenterOnScreen();
  UINT closed = ShowModal(Platform::SW_SHOWNORMAL);
  DestroyWindow();
  // Both must hold: a loop ended with 1 by a posted close leaves the flag false, so the result is
  // 2.
  return closed == kFirstButton && firstButtonClicked_ ? kFirstButton : kOther;
}

void CUIMessageBox::InitUI(CRect client) {
  SetLayeredWindow(1);
  // Without the panel picture the window's own colours show; the texts
  // stay readable on them.
  if (GetPaintManager().LoadBKImage(u"bk_prompt.png")) GetPaintManager().SetBackMode(1, kBackCorner);
  const int w = client.Width();
  const int h = client.Height();

  if (auto* caption =
          AsText(CreateControl(u"MText", kCaptionId, CRect{20, 15, w - 20, 45}, caption_.GetString(), 1, 1))) {
    caption->SetFontWidth(kFontWidth);
    caption->SetAlignment(kCentre, kMiddle);
  }

  CRect area{20, 50, w - 20, h - 50};
  if (auto* message = AsText(CreateControl(u"MText", kMessageId, area, message_.GetString(), 1, 1))) {
    message->SetFontWidth(kFontWidth);
    message->SetSingleLine(0);
    // A message taller than its area starts at the top, so its first lines
    // show; the rest is cut off at the area's edge.
    message->SetAlignment(kCentre, kMiddle);
    Nuvex::CSize size =
        Nuvex::MRender::MeasureString(message_, area.Width(), message->GetTitleFont(), message->GetStringFormat());
    // In the 430 x 230 box the area is 390 x 130, so a message measuring more than 130 high
    // switches to the top.
    if (size.cy > area.Height()) message->SetVAlignment(kTop);
  }

  // Any other style adds no button, so Esc or a close is the only way out.
  if (style_ == kNotice) {
    AddButton(kFirstButtonId, CRect{60, h - 50, w - 60, h - 14}, kOkText);
  } else if (style_ == kQuestion) {
    // With w 430, w/2 is 215: the buttons span x 95-195 and 235-335, each 100 wide with 40 between
    // them, at y 180-216.
    AddButton(kFirstButtonId, CRect{w / 2 - 120, h - 50, w / 2 - 20, h - 14}, kYesText);
    AddButton(kSecondButtonId, CRect{w / 2 + 20, h - 50, w / 2 + 120, h - 14}, kNoText);
  }
}

void CUIMessageBox::AddButton(UINT id, CRect rc, int textId) {
  // Read at every opening, so a language chosen since the last box shows.
  CString text = Language::GetText(textId);
  if (auto* button = AsText(CreateControl(u"MButton", id, rc, text.GetString(), 1, 1))) {
    button->SetImage(u"img_button.png", 4);
    button->SetFontWidth(kFontWidth);
  }
}

LRESULT CUIMessageBox::OnMessage(UINT id, UINT code, WPARAM, LPARAM) {
  if (code != Nuvex::Click) return 0;
  if (id == kFirstButtonId) {
    // Set before DoOK so that Run sees it once the modal loop returns.
    firstButtonClicked_ = true;
    DoOK();
  } else if (id == kSecondButtonId) {
    DoCancel();
  }
  return 0;
}

int CUIMessageBox::OnKeyDown(UINT key, UINT, UINT) {
  if (key == Platform::VK_ESCAPE) DoCancel();
  return 0;
}

int ShowMessage(const CString& message, HWND owner, const CString& caption, int style) {
  CUIMessageBox box(message, caption, style);
  return box.Run(owner);
}

}  // namespace Zorvane
