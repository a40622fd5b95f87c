// MTabCtrl: tabs, layout, selection and pages, input and painting.
//
// Painting keeps the bar in the render cache as side-by-side copies over
// what lies beneath: copy 0 with every icon in frame 0, copy 1 with frame 1,
// and (only with a small-button image) copy 2 with the small buttons hot.
// A paint shows copy 0, then the hovered and the selected tab from copy 1
// and a hot small button from copy 2, so hover and selection changes only
// copy pixels.
#include "toolkit/controls/MTabCtrl.h"

#include <algorithm>

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MHostWindow.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

namespace {

constexpr char16_t kClassName[] = u"MTabCtrl";
constexpr int kDefaultIconFrames = 3;

std::unique_ptr<MImage> LoadSkinImage(PaintManager* manager, const char16_t* file) {
  CString name(file != nullptr ? file : u"");
  if (name.IsEmpty()) return nullptr;
  CString path = manager != nullptr ? manager->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  return MRender::LoadImageFromFile(path);
}

bool Holds(const std::vector<MControl*>& list, const MControl* control) {
  return std::find(list.begin(), list.end(), control) != list.end();
}

}  // namespace

// Text placement is centred both ways; the tab bar has no title of its own.
MTabCtrl::MTabCtrl(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1) {
  alignment_ = kAlignCenter;
  vAlignment_ = kVAlignCenter;
}

MTabCtrl::~MTabCtrl() = default;

const char16_t* MTabCtrl::GetClassNameW() {
  return kClassName;
}

// --- tabs ---------------------------------------------------------------------

int MTabCtrl::InsertItem(UINT id, const char16_t* name, const char16_t* iconFile, MControl* page, int frames,
                         int width) {
  TabItemInfo info;
  info.id = static_cast<int>(id);
  info.name = name != nullptr ? name : u"";
  info.page = page;
  // -1 picks the default of 3 frames, and anything below 1 becomes 1. The frame width is the strip
  // width over the frame count: a 96-pixel strip of 3 frames gives iconWidth 32.
  info.iconFrames = frames == -1 ? kDefaultIconFrames : std::max(frames, 1);
  info.icon = LoadSkinImage(manager_, iconFile);
  if (info.icon) {
    info.iconWidth = info.icon->GetWidth() / info.iconFrames;
    info.iconHeight = info.icon->GetHeight();
  }
  // Only horizontal bars take the icon's frame width as the item width; vertical bars instead take
  // the icon's height once, and only while no item height is set.
  if (width > 0) {
    itemWidth_ = width;
  } else if (info.iconWidth > 0 && orientation_ == kHorizontal) {
    itemWidth_ = info.iconWidth;
  }
  if (orientation_ == kVertical && itemHeight_ <= 0 && info.iconHeight > 0) itemHeight_ = info.iconHeight;
  return InsertItem(GetItemCount(), std::move(info));
}

int MTabCtrl::InsertItem(int index, TabItemInfo info) {
  // An index past the end, or a negative one, appends rather than failing.
  if (index < 0 || index > GetItemCount()) index = GetItemCount();
  // A prepared record may carry 0 frames; forcing at least 1 keeps the later width / frames
  // divisions valid.
  info.iconFrames = std::max(info.iconFrames, 1);
  items_.insert(items_.begin() + index, std::make_unique<TabItemInfo>(std::move(info)));
  // The selection stays on the tab it was on.
  if (selected_ >= index) ++selected_;
  if (previous_ >= index) ++previous_;
  // Indexes have shifted under the stored hover, so it is dropped rather than left naming another
  // tab.
  SetHover(-1);
  Relayout();
  return index;
}

int MTabCtrl::DeleteItem(int index) {
  if (!Valid(index)) return 0;
  MControl* page = items_[index]->page;
  items_.erase(items_.begin() + index);
  // Both indexes are fixed the same way. The deleted tab becomes -1; later tabs shift down by one,
  // so selected 3 with index 1 deleted becomes 2.
  for (int* kept : {&selected_, &previous_}) {
    if (*kept == index) {
      *kept = -1;
    } else if (*kept > index) {
      --*kept;
    }
  }
  SetHover(-1);
  // Another tab showing the same page must not keep pointing at it.
  if (page != nullptr) {
    // Several tabs may share one page; each is cleared, so none points at a page about to be
    // deleted.
    for (auto& item : items_) {
      if (item->page == page) item->page = nullptr;
    }
  }
  // The bar is laid out again before the page is handed to its owner, so the bar is already
  // consistent whatever that removal does.
  Relayout();
  RemovePage(page);
  return 1;
}

void MTabCtrl::RemovePage(MControl* page) {
  if (page == nullptr) return;
  MObject* owner = page->GetParantObject();
  // Owners are tried in turn: first a parent control that lists the page among its controls or
  // area controls, then a host window's paint manager, and last this bar's own manager.
  if (auto* control = dynamic_cast<MControl*>(owner)) {
    if (Holds(control->GetControls(), page) || Holds(control->GetAreaControls(), page)) {
      control->RemoveControl(page);
      return;
    }
  }
  if (auto* host = dynamic_cast<MHostWindow*>(owner)) {
    if (host->GetPaintManager().RemoveControl(page) != 0) return;
  }
  // A page whose parent does not list it may still be one of the window's
  // own controls. Found in no list: whoever holds it deletes it, never us.
  if (manager_ != nullptr) manager_->RemoveControl(page);
}

TabItemInfo* MTabCtrl::GetItemInfo(int index) {
  return Valid(index) ? items_[index].get() : nullptr;
}

int MTabCtrl::GetItemID(int index) const {
  return Valid(index) ? items_[index]->id : 0;
}

int MTabCtrl::SetItemText(int index, const CString& name) {
  if (!Valid(index)) return 0;
  items_[index]->name = name;
  return 1;
}

int MTabCtrl::SetItemVisible(int index, int visible) {
  if (!Valid(index)) return 0;
  visible = visible ? 1 : 0;
  if (items_[index]->visible == visible) return 1;
  items_[index]->visible = visible;
  if (hovered_ == index) SetHover(-1);
  Relayout();
  return 1;
}

int MTabCtrl::GetItemVisible(int index) const {
  return Valid(index) ? items_[index]->visible : 0;
}

// --- selection ------------------------------------------------------------------

int MTabCtrl::SetSelectItem(int index) {
  // Re-selecting the current tab sends no Press and repaints nothing.
  if (!Valid(index) || index == selected_) return selected_;
  // previous_ is recorded before the handler runs, so the handler can read both tabs through the
  // getters.
  previous_ = selected_;
  selected_ = index;
  SetHover(-1);
  // The watch records whether the bar survives the Press handler; if it is gone, no member may be
  // touched afterwards.
  ControlList::Watch alive = Watched();
  SendMessageW(Press, static_cast<WPARAM>(index), 0);
  // The handler may have removed the bar, or selected another tab itself.
  if (alive.Gone()) return index;
  // This uses selected_ as it is now, so a tab the handler selected itself is the one whose page
  // is shown.
  ShowSelectedPage();
  UpdateControl(0, 0);
  return selected_;
}

void MTabCtrl::ShowSelectedPage() {
  // A page shared with other tabs is excluded from the hidden list, because the comparison is by
  // pointer.
  MControl* shown = Valid(selected_) ? items_[selected_]->page : nullptr;
  std::vector<MControl*> hidden;
  for (const auto& item : items_) {
    if (item->page != nullptr && item->page != shown) hidden.push_back(item->page);
  }
  // Hide first, so two pages are never shown at once.
  for (MControl* page : hidden) page->SetVisible(0);
  if (shown != nullptr) shown->SetVisible(1);
}

// --- geometry -----------------------------------------------------------------------

void MTabCtrl::SetItemWidth(int width, int minWidth, int relayout) {
  // Negative sizes are stored as 0. With `relayout` 0, nothing moves until the next Layout.
  itemWidth_ = std::max(width, 0);
  minWidth_ = std::max(minWidth, 0);
  if (relayout) Relayout();
}

void MTabCtrl::SetItemHeight(int height, int minHeight, int relayout) {
  itemHeight_ = std::max(height, 0);
  minHeight_ = std::max(minHeight, 0);
  if (relayout) Relayout();
}

void MTabCtrl::SetLeftRightPading(int left, int right) {
  leftPadding_ = left;
  rightPadding_ = right;
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
  topPadding_ = top;
  bottomPadding_ = bottom;
}

void MTabCtrl::SetOrientation(int orientation) {
  // The parameter is normalised first, so an unknown value compares equal to kHorizontal and can
  // end up as a no-op.
  orientation = orientation == kVertical ? kVertical : kHorizontal;
  if (orientation_ == orientation) return;
  orientation_ = orientation;
  Relayout();
}

void MTabCtrl::SetControlRect(CRect rc) {
  MControlFont::SetControlRect(rc);
  // Unlike Relayout, there is no repaint here; update_ is cleared just as Relayout does.
  Layout();
  update_ = 0;
}

CRect MTabCtrl::GetSeparatorRect(int index) const {
  return index >= 0 && index < static_cast<int>(separators_.size()) ? separators_[index] : CRect();
}

void MTabCtrl::Relayout() {
  Layout();
  update_ = 0;
  RepaintIfVisible();
}

void MTabCtrl::Layout() {
  const bool vertical = orientation_ == kVertical;
  int count = 0;
  // Only visible tabs share the room.
  for (const auto& item : items_) count += item->visible ? 1 : 0;
  const int sepAlong = separator_ ? (vertical ? separator_->GetHeight() : separator_->GetWidth()) : 0;
  const int sepAcross = separator_ ? (vertical ? separator_->GetWidth() : separator_->GetHeight()) : 0;
  const int roomAlong =
      vertical ? rect_.Height() - topPadding_ - bottomPadding_ : rect_.Width() - leftPadding_ - rightPadding_;
  const int roomAcross =
      vertical ? rect_.Width() - leftPadding_ - rightPadding_ : rect_.Height() - topPadding_ - bottomPadding_;

  int size = vertical ? itemHeight_ : itemWidth_;
  const int minimum = vertical ? minHeight_ : minWidth_;
  // No visible tab: nothing to fit, and nothing to divide by.
  if (minimum > 0 && count > 0) {
    // Worked example: room 400, 2-pixel separators, 3 tabs gives fit (400 - 4) / 3 = 132. With
    // item width 150 and minimum 100, the size is 132. With room 250, fit is 82, below the
    // minimum, so the size becomes 100 and the tabs may overrun the room.
    int fit = (roomAlong - sepAlong * (count - 1)) / count;
    if (fit < size) size = fit;
    if (fit < minimum) size = minimum;
  }
  size = std::max(size, 0);
  laidOutSize_ = size;

  int across = vertical ? barWidth_ : barHeight_;
  // From the first icon, with its offset from the top, so it fits whole.
  if (across <= 0 && !vertical && !items_.empty() && items_.front()->iconHeight > 0) {
    across = items_.front()->iconHeight + kIconTop;
  }
  if (across <= 0) across = roomAcross;
  across = std::max(across, 0);

  // The small button's width is one frame of its strip; its height is the whole strip.
  const int smallW = smallButton_ ? smallButton_->GetWidth() / std::max(smallFrames_, 1) : 0;
  const int smallH = smallButton_ ? smallButton_->GetHeight() : 0;
  int pos = vertical ? rect_.top + topPadding_ : rect_.left + leftPadding_;
  const int start = vertical ? rect_.left + leftPadding_ : rect_.top + topPadding_;
  int placed = 0;
  // separators_ is sized one per tab, and entries stay empty for hidden tabs and for the last
  // visible one.
  separators_.assign(items_.size(), CRect());
  for (size_t i = 0; i < items_.size(); ++i) {
    TabItemInfo& item = *items_[i];
    if (!item.visible) {
      // Empty rectangles keep hidden tabs out of hit-testing and painting.
      item.rect = CRect();
      item.subRect = CRect();
      item.subHot = 0;
      continue;
    }
    item.rect =
        vertical ? CRect(start, pos, start + across, pos + size) : CRect(pos, start, pos + size, start + across);
    item.subRect = CRect();
    if (smallW > 0 && smallH > 0 && !item.rect.IsRectEmpty()) {
      // The button sits in the tab's top-right corner. Intersecting with the tab trims a button
      // larger than the tab.
      CRect corner(item.rect.right - smallW, item.rect.top, item.rect.right, item.rect.top + smallH);
      item.subRect.IntersectRect(corner, item.rect);
    }
    pos += size;
    // `placed` counts visible tabs, so no separator follows the last visible one even when hidden
    // tabs come after it.
    if (++placed < count && separator_) {
      // The separator is centred across the bar: across 40 and separator 20 give offset 10.
      int offset = (across - sepAcross) / 2;
      separators_[i] = vertical ? CRect(start + offset, pos, start + offset + sepAcross, pos + sepAlong)
                                : CRect(pos, start + offset, pos + sepAlong, start + offset + sepAcross);
      pos += sepAlong;
    }
  }
}

// --- decoration -----------------------------------------------------------------------

int MTabCtrl::SetSeparatorImage(const char16_t* file) {
  separator_ = LoadSkinImage(manager_, file);
  Relayout();
  return separator_ ? 1 : 0;
}

int MTabCtrl::SetSmallButtonImage(const char16_t* file, int frames) {
  smallButton_ = LoadSkinImage(manager_, file);
  // Changing the picture resets every hot flag, so no button stays lit from the old strip.
  smallFrames_ = std::max(frames, 1);
  for (auto& item : items_) item->subHot = 0;
  Relayout();
  return smallButton_ ? 1 : 0;
}

// --- tooltips ---------------------------------------------------------------------------

void MTabCtrl::SetTabTooltip(int index, const CString& text) {
  if (!Valid(index) || manager_ == nullptr) return;
  // Empty text hides the tooltip only when this bar owns it.
  if (text.IsEmpty()) {
    ClearTabTooltip();
    return;
  }
  SetTooltip(text, items_[index]->rect);
}

void MTabCtrl::ClearTabTooltip() {
  if (manager_ != nullptr && manager_->GetTooltipOwner() == this) ClearTooltip();
}

MControl* MTabCtrl::CreatePanel(const char16_t* className, UINT id, CRect rc) {
  // The control is created visible and enabled as a child of the bar. A null result means the
  // factory did not know the class name.
  MControl* control = ControlFactory::Create(ControlFactory::Panel, this, className, id, rc, u"", 1, 1);
  if (control == nullptr) return nullptr;
  // The bar's manager, when it has one, is handed on; otherwise the control is initialised without
  // one. Either way this happens before the control is added.
  if (manager_ != nullptr) {
    control->SetManager(manager_);
  } else {
    control->InitControl(nullptr);
  }
  AddControl(control);
  return control;
}

// --- input ----------------------------------------------------------------------------------

int MTabCtrl::TabAt(CPoint pt) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    // Tabs do not overlap, so the first visible tab containing the point is the only one.
    if (items_[i]->visible && items_[i]->rect.PtInRect(pt)) return static_cast<int>(i);
  }
  return -1;
}

// Stores the hovered tab; the tooltip follows it.
void MTabCtrl::SetHover(int index) {
  // The early return stops the tooltip from being set again on every move within the same tab.
  if (hovered_ == index) return;
  hovered_ = index;
  if (Valid(index) && showTooltip_ && !items_[index]->name.IsEmpty() && manager_ != nullptr) {
    SetTooltip(items_[index]->name, items_[index]->rect);
  } else {
    ClearTabTooltip();
  }
}

int MTabCtrl::OnControlMouseMove(UINT, CPoint pt) {
  // A disabled bar acts as if the pointer were outside, which clears hover and hot buttons.
  const bool inside = rect_.PtInRect(pt) && enabled_;
  int before = hovered_;
  SetHover(inside ? TabAt(pt) : -1);
  // A repaint happens only when the hover or some button's hot state changed; plain movement
  // inside one tab copies nothing.
  bool changed = before != hovered_;
  for (auto& item : items_) {
    int hot = inside && smallButton_ && item->subRect.PtInRect(pt) ? 1 : 0;
    changed = changed || hot != item->subHot;
    item->subHot = hot;
  }
  if (changed) UpdateControl(0, 0);
  return inside ? 1 : 0;
}

int MTabCtrl::OnControlLButtonDown(UINT, CPoint pt) {
  if (!enabled_ || !rect_.PtInRect(pt)) return 0;
  // Small buttons are tested before tabs, so a press on a button does not also select its tab.
  if (smallButton_) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i]->visible && items_[i]->subRect.PtInRect(pt)) {
        // Nothing of the bar is touched afterwards: the handler may remove it.
        SendMessageW(SubItemClick, static_cast<WPARAM>(i), 0);
        return 1;
      }
    }
  }
  int tab = TabAt(pt);
  // A press between tabs (on a separator or padding) is not consumed.
  if (tab < 0) return 0;
  SetSelectItem(tab);
  return 1;
}

void MTabCtrl::SetControlVisible(int visible) {
  // Clearing the hover before hiding also removes the tooltip this bar showed.
  if (!visible) SetHover(-1);
  MControlFont::SetControlVisible(visible);
}

void MTabCtrl::SetControlEnabled(int enabled) {
  if (!enabled) {
    SetHover(-1);
    for (auto& item : items_) item->subHot = 0;
  }
  MControlFont::SetControlEnabled(enabled);
}

// --- painting ---------------------------------------------------------------------------------

void MTabCtrl::DrawControl(HDC& hdc, CRect clip) {
  const int copies = Copies();
  DrawCachedFace(hdc, clip, copies, 0, [this](MGraphics& g, const CRect& face, int copy) { DrawBar(g, face, copy); });
  MDC* cache = GetMemDC();
  // When the cache does not match the current rectangle and copy count, only copy 0 as drawn by
  // DrawCachedFace is shown; the overlays are skipped.
  if (cache == nullptr || cache->Width() != rect_.Width() * copies || cacheRect_ != rect_) return;
  // The hovered and the selected tab come from copy 1, so either one shows its frame-1 icon; the
  // same tab listed twice is copied twice with the same result.
  for (int index : {hovered_, selected_}) {
    if (Valid(index) && items_[index]->visible) CopyFromCache(hdc, clip, items_[index]->rect, 1);
  }
  // Copy 2 exists only with a small-button image; see Copies.
  if (copies > 2) {
    for (const auto& item : items_) {
      if (item->visible && item->subHot) CopyFromCache(hdc, clip, item->subRect, 2);
    }
  }
}

void MTabCtrl::CopyFromCache(HDC& hdc, const CRect& clip, const CRect& area, int copy) {
  CRect inside;
  CRect part;
  if (!inside.IntersectRect(area, rect_) || !part.IntersectRect(inside, clip)) return;
  // Copies sit side by side in the cache. For rect_.left 100, width 300, part.left 160 and copy 1,
  // the source x is 300 + 60 = 360.
  MRender::BitBlt(hdc, part.left, part.top, part.Width(), part.Height(), GetMemDC(),
                  copy * rect_.Width() + part.left - rect_.left, part.top - rect_.top);
}

void MTabCtrl::DrawBar(MGraphics& g, const CRect& face, int copy) const {
  // Window coordinates to this copy's slice of the cache.
  const int dx = face.left - rect_.left;
  const int dy = face.top - rect_.top;
  auto toFace = [&](const CRect& rc) { return CRect(rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy); };
  if (separator_) {
    for (const CRect& sep : separators_) {
      if (sep.IsRectEmpty()) continue;
      ButtonStrip::DrawNatural(g, separator_.get(), separator_->GetWidth(), separator_->GetHeight(), 0,
                               CPoint(sep.left + dx, sep.top + dy));
    }
  }
  for (const auto& item : items_) {
    if (!item->visible || item->rect.IsRectEmpty()) continue;
    CRect tab = toFace(item->rect);
    CRect clipTo;
    if (!clipTo.IntersectRect(tab, face)) continue;
    // An icon larger than its tab stays inside it.
    g.SetClip(clipTo);
    if (item->icon && item->iconWidth > 0) {
      // An icon strip of one frame looks the same in every copy.
      int frame = copy >= 1 && item->iconFrames > 1 ? 1 : 0;
      // Worked example: an 80-pixel tab with a 32-pixel icon puts the icon at tab.left + 24,
      // kIconTop below the top.
      CPoint at(tab.left + (tab.Width() - item->iconWidth) / 2, tab.top + kIconTop);
      ButtonStrip::DrawNatural(g, item->icon.get(), item->iconWidth, item->iconHeight, frame, at);
    }
    if (smallButton_ && !item->subRect.IsRectEmpty()) {
      CRect source;
      int frameWidth = smallButton_->GetWidth() / std::max(smallFrames_, 1);
      // Only copy 2 draws buttons hot.
      int frame = copy == 2 ? 1 : 0;
      // A strip of one frame shows it in both states.
      if (!ButtonStrip::FrameSource(smallButton_.get(), frameWidth, smallButton_->GetHeight(), frame, source)) {
        frame = 0;
      }
      CRect sub = toFace(item->subRect);
      ButtonStrip::DrawNatural(g, smallButton_.get(), frameWidth, smallButton_->GetHeight(), frame,
                               CPoint(sub.left, sub.top));
    }
    // The clip is restored to the whole slice, so separators and the next tab are not cut by this
    // tab's clip.
    g.SetClip(face);
  }
}

}  // namespace Nuvex
