// CTabCtrl1: rows, selection and pages, input and painting.
//
// The render cache holds two copies of the column over what lies beneath:
// copy 0 with every row plain, copy 1 with every row highlighted. A paint
// shows copy 0 and then the hovered and the selected row from copy 1, so
// hover and selection changes only copy pixels.
#include "toolkit/controls/CTabCtrl1.h"

#include "platform/window/WindowSystem.h"
#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {
constexpr char16_t kClassName[] = u"CTabCtrl1";
// Both copies sit side by side in one cache, twice the control's width.
constexpr int kCopies = 2;
}  // namespace

CTabCtrl1::CTabCtrl1(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1) {
  alignment_ = kAlignCenter;
  vAlignment_ = kVAlignCenter;
  singleLine_ = 1;
}

CTabCtrl1::~CTabCtrl1() = default;

const char16_t* CTabCtrl1::GetClassNameW() {
  return kClassName;
}

CRect CTabCtrl1::RowRect(int index) const {
  // With top 100, row 2 spans 220 to 280.
  int top = rect_.top + index * kRowHeight;
  return CRect(rect_.left, top, rect_.right, top + kRowHeight);
}

void CTabCtrl1::Repaint(bool rebuild) {
  // Only a rebuild redraws both copies; hover and selection changes pass 0 and reuse them.
  if (rebuild) update_ = 0;
  UpdateControl(rebuild ? 1 : 0, 0);
}

// --- rows ---------------------------------------------------------------------

int CTabCtrl1::AddItem(const CString& name, int value, MControl* page) {
  int index = 0;
  {
    // The index is read and the row appended under one lock, so two concurrent adds get different
    // indexes. Repaint runs after the lock is released, because DrawRows takes the same
    // non-recursive mutex.
    std::lock_guard<std::mutex> hold(lock_);
    index = static_cast<int>(items_.size());
    items_.push_back(Item{name, value, page, RowRect(index)});
  }
  Repaint(true);
  return index;
}

void CTabCtrl1::ClearList() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    items_.clear();
    // Both indexes would otherwise point past the empty list.
    hovered_ = -1;
    selected_ = -1;
  }
  Repaint(true);
}

int CTabCtrl1::SetSelectItem(int index) {
  std::vector<MControl*> pages;
  MControl* shown = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // A repeated or bad index returns the current selection; no page is touched.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) return selected_;
    selected_ = index;
    shown = items_[index].page;
    for (const Item& item : items_) {
      // Null pages and pages shared with the selected row are skipped, so the shown page is never
      // hidden.
      if (item.page != nullptr && item.page != shown) pages.push_back(item.page);
    }
  }
  for (MControl* page : pages) {
    // Pages that are already hidden get no call.
    if (page->IsVisible()) page->SetVisible(0);
  }
  if (shown != nullptr) shown->SetVisible(1);
  // The rows themselves are unchanged; only which row is copied from copy 1 differs.
  Repaint(false);
  return index;
}

int CTabCtrl1::GetSelectItem() const {
  std::lock_guard<std::mutex> hold(lock_);
  return selected_;
}

int CTabCtrl1::GetHoverItem() const {
  std::lock_guard<std::mutex> hold(lock_);
  return hovered_;
}

int CTabCtrl1::SetItemText(int index, const CString& name) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (index < 0 || index >= static_cast<int>(items_.size())) return 0;
    items_[index].name = name;
  }
  Repaint(true);
  return 1;
}

int CTabCtrl1::GetItemCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(items_.size());
}

CString CTabCtrl1::GetItemText(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].name : CString();
}

int CTabCtrl1::GetItemValue(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].value : 0;
}

MControl* CTabCtrl1::GetItemPage(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].page : nullptr;
}

CRect CTabCtrl1::GetItemRect(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].rect : CRect();
}

void CTabCtrl1::SetControlRect(CRect rc) {
  MControlFont::SetControlRect(rc);
  std::lock_guard<std::mutex> hold(lock_);
  // Row rectangles are in window coordinates, so every stored one follows the new position.
  for (size_t i = 0; i < items_.size(); ++i) items_[i].rect = RowRect(static_cast<int>(i));
}

// --- input ------------------------------------------------------------------------

int CTabCtrl1::RowAt(CPoint pt) const {
  if (!rect_.PtInRect(pt)) return -1;
  // With top 100 and y 235, this gives row 2; the area below the last row gives -1.
  int row = (pt.y - rect_.top) / kRowHeight;
  std::lock_guard<std::mutex> hold(lock_);
  return row < static_cast<int>(items_.size()) ? row : -1;
}

int CTabCtrl1::OnControlMouseMove(UINT, CPoint pt) {
  // A disabled control counts as outside, so its hover clears.
  const bool inside = enabled_ && rect_.PtInRect(pt);
  int row = inside ? RowAt(pt) : -1;
  bool changed = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    changed = row != hovered_;
    hovered_ = row;
  }
  // Set on every move inside: a neighbour left later in the same walk may
  // have put another cursor up.
  if (manager_ != nullptr && (inside || changed)) {
    // The arrow shows over the empty area below the rows and when the pointer leaves.
    manager_->SetCursor(row >= 0 ? Platform::CursorShape::Hand : Platform::CursorShape::Arrow);
  }
  if (changed) Repaint(false);
  return inside ? 1 : 0;
}

int CTabCtrl1::OnControlLButtonUp(UINT, CPoint pt) {
  if (!enabled_) return 0;
  int row = RowAt(pt);
  if (row < 0) return 0;
  // Selecting the row that is already selected changes nothing, but Click is still sent.
  SetSelectItem(row);
  // Nothing of the control is touched afterwards: the handler may remove it.
  SendMessageW(Click, 0, static_cast<LPARAM>(row));
  return 1;
}

void CTabCtrl1::SetControlVisible(int visible) {
  if (!visible) {
    std::lock_guard<std::mutex> hold(lock_);
    // This stops a stale hover highlight from showing when the control is shown or enabled again.
    hovered_ = -1;
  }
  MControlFont::SetControlVisible(visible);
}

void CTabCtrl1::SetControlEnabled(int enabled) {
  if (!enabled) {
    std::lock_guard<std::mutex> hold(lock_);
    hovered_ = -1;
  }
  MControlFont::SetControlEnabled(enabled);
}

// --- painting -----------------------------------------------------------------------

void CTabCtrl1::DrawControl(HDC& hdc, CRect clip) {
  // State 0 shows copy 0; the lambda fills each copy in turn.
  DrawCachedFace(hdc, clip, kCopies, 0, [this](MGraphics& g, const CRect& face, int copy) { DrawRows(g, face, copy); });
  MDC* cache = GetMemDC();
  const int cx = rect_.Width();
  // The highlight is skipped when there is no cache, or when it was built for another size or
  // position, since copy 1's pixels would not line up.
  if (cache == nullptr || cache->Width() != cx * kCopies || cacheRect_ != rect_) return;
  std::vector<CRect> lit;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Hover and selection may be the same row; blitting it twice copies the same pixels.
    for (int index : {hovered_, selected_}) {
      if (index >= 0 && index < static_cast<int>(items_.size())) lit.push_back(items_[index].rect);
    }
  }
  for (const CRect& row : lit) {
    CRect inside;
    CRect part;
    if (!inside.IntersectRect(row, rect_) || !part.IntersectRect(inside, clip)) continue;
    // The source is offset by cx into copy 1: with cx 200, a part at the control's left edge reads
    // from x 200.
    MRender::BitBlt(hdc, part.left, part.top, part.Width(), part.Height(), cache, cx + part.left - rect_.left,
                    part.top - rect_.top);
  }
}

void CTabCtrl1::DrawRows(MGraphics& g, const CRect& face, int copy) const {
  const Color plain = GetTitleColor();
  // While disabled, highlighted rows keep their background but their names use the plain colour.
  const Color lit = enabled_ ? Manager::GetSelectColor() : plain;
  const MFont font = GetTitleFont();
  const MStringFormat format = GetStringFormat();
  std::lock_guard<std::mutex> hold(lock_);
  for (size_t i = 0; i < items_.size(); ++i) {
    CRect row(face.left, face.top + static_cast<int>(i) * kRowHeight, face.right,
              face.top + static_cast<int>(i + 1) * kRowHeight);
    CRect shown;
    // Rows lying wholly below the face are not drawn; the loop stops at the first one.
    if (!shown.IntersectRect(row, face)) break;
    // Only copy 1 gets the picture's frame 0 as a nine-slice background.
    if (copy == 1) ButtonStrip::DrawNineSlice(g, image_, frameWidth_, frameHeight_, 0, row, kCorner);
    if (!items_[i].name.IsEmpty()) MRender::DrawString(g, items_[i].name, row, font, copy == 1 ? lit : plain, format);
  }
}

}  // namespace Nuvex
