// The icon tab bar: layout along either axis, selection and its pages,
// hover and tooltips, small buttons, removal of tabs and pages, bad input,
// and the faces drawn into a buffer.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../core/PngFixture.h"
#include "ButtonDialog.h"
#include "tests/support/TempFolder.h"
#include "toolkit/controls/MTabCtrl.h"
#include "toolkit/controls/MTabLayout.h"
#include "toolkit/core/MDC.h"

namespace NuvexTest {
namespace {

using Nuvex::CString;
using Nuvex::MDC;
using Nuvex::MTabCtrl;
using Nuvex::MTabLayout;
using Nuvex::SubItemClick;

// Short names for the bar's two orientations, used to loop each test over both axes.
constexpr int kHorizontal = MTabCtrl::kHorizontal;
constexpr int kVertical = MTabCtrl::kVertical;

// Integer centre of a rect; tab 1 of TabBarTest at (60, 10)-(110, 50) gives (85, 30).
CPoint Mid(const CRect& rc) {
  return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// Labels each orientation pass in SCOPED_TRACE output.
std::string Along(int orientation) {
  return orientation == kVertical ? "vertical" : "horizontal";
}

// --- layout ---------------------------------------------------------------------

// Five tabs without icons in a bar 500 long and 40 across (paddings 0).
struct FitCase {
  // Description of the case, printed by PrintTo.
  const char* what;
  // Size asked for along the bar, passed to SetItemWidth or SetItemHeight.
  int size;
  // Smallest size a tab may shrink to when the asked size does not fit; 0 means the asked size
  // stays.
  int minimum;
  // Indexes of tabs hidden before the size is set.
  std::vector<int> hidden;
  int expected;  // each visible tab's size along the bar
};

// gtest finds this PrintTo by argument-dependent lookup and shows the case's text in failure
// messages instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.what;
}

class TabLayoutFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TabLayoutFit, TabsFitAlongEitherAxis) {
  const FitCase& c = GetParam();
  for (int orientation : {kHorizontal, kVertical}) {
    SCOPED_TRACE(Along(orientation));
    RecordingParent parent;
    // Both rects are 500 long and 40 across, starting at (20, 30).
    CRect rc = orientation == kVertical ? CRect(20, 30, 60, 530) : CRect(20, 30, 520, 70);
    MTabCtrl bar(&parent, 7, rc, 1, 1);
    bar.SetOrientation(orientation);
    // Five tabs with no icon and no page.
    for (int i = 0; i < 5; ++i) bar.InsertItem(i + 1, u"tab", nullptr, nullptr, -1, 0);
    // Tabs are hidden before sizing, so the size set next divides the bar among visible tabs only.
    for (int i : c.hidden) bar.SetItemVisible(i, 0);
    if (orientation == kVertical) {
      bar.SetItemHeight(c.size, c.minimum, 1);
    } else {
      bar.SetItemWidth(c.size, c.minimum, 1);
    }
    // One laid-out size serves every visible tab.
    EXPECT_EQ(bar.GetLaidOutSize(), c.expected);
    // next marks where the next visible tab must start; hidden tabs take no room.
    int next = orientation == kVertical ? rc.top : rc.left;
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      CRect tab = bar.GetItemInfo(i)->rect;
      if (!bar.GetItemVisible(i)) {
        EXPECT_TRUE(tab.IsRectEmpty());
        continue;
      }
      // One after another from the start, across the whole bar.
      CRect want = orientation == kVertical ? CRect(rc.left, next, rc.right, next + c.expected)
                                            : CRect(next, rc.top, next + c.expected, rc.bottom);
      EXPECT_EQ(tab, want);
      next += c.expected;
    }
  }
}

// Traced with five tabs in 500: 500 / 5 = 100 fits below 120, so minimum 80 gives 100; minimum 110
// beats 100 and gives 110 even though 550 overflows; one hidden leaves 500 / 4 = 125, so 120
// stays; two hidden leave 500 / 3 = 166 for 200; with minimum 0 the 120 stays, overflow and all.
INSTANTIATE_TEST_SUITE_P(Cases, TabLayoutFit,
                         ::testing::Values(FitCase{"no minimum keeps the size", 120, 0, {}, 120},
                                           FitCase{"fitting size replaces a larger one", 120, 80, {}, 100},
                                           FitCase{"minimum replaces a smaller fit", 120, 110, {}, 110},
                                           FitCase{"hidden tab leaves its room to the others", 120, 80, {2}, 120},
                                           FitCase{"two hidden tabs", 200, 80, {0, 4}, 166},
                                           FitCase{"all hidden: nothing to divide", 120, 80, {0, 1, 2, 3, 4}, 120}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           // Test names must be letters, digits and underscores, so the index
                           // names each case and the description goes to PrintTo.
                           return "case" + std::to_string(info.index);
                         });

TEST(TabLayout, SeparatorsTakeTheirRoomBetweenVisibleTabs) {
  TestSupport::TempFolder folder;
  std::string sep = folder / "sep.png";
  // A 4 x 4 separator, so each gap is 4 along the bar.
  ASSERT_TRUE(TestSupport::WriteSolidPng(sep, 4, 4, 0xFFFFFFFF));
  CString sepName = CString::FromUtf8(sep);
  for (int orientation : {kHorizontal, kVertical}) {
    SCOPED_TRACE(Along(orientation));
    RecordingParent parent;
    CRect rc = orientation == kVertical ? CRect(0, 0, 40, 500) : CRect(0, 0, 500, 40);
    MTabCtrl bar(&parent, 7, rc, 1, 1);
    bar.SetOrientation(orientation);
    for (int i = 0; i < 5; ++i) bar.InsertItem(i + 1, u"tab", nullptr, nullptr, -1, 0);
    // The last tab is hidden, so the last visible one is tab 3.
    bar.SetItemVisible(4, 0);
    ASSERT_EQ(bar.SetSeparatorImage(sepName.GetString()), 1);
    // Asks for 200 with a floor of 50; four tabs and three gaps cannot fit 200, so the fitted 122
    // is used.
    orientation == kVertical ? bar.SetItemHeight(200, 50, 1) : bar.SetItemWidth(200, 50, 1);
    // Four visible tabs and three separators share 500: (500 - 12) / 4.
    EXPECT_EQ(bar.GetLaidOutSize(), 122);
    for (int i = 0; i < 3; ++i) {
      CRect tab = bar.GetItemInfo(i)->rect;
      CRect next = bar.GetItemInfo(i + 1)->rect;
      // Separator i follows tab i and is centred across the 40-pixel bar: (40 - 4) / 2 = 18 to 22.
      CRect gap = bar.GetSeparatorRect(i);
      if (orientation == kVertical) {
        EXPECT_EQ(gap, CRect(18, tab.bottom, 22, tab.bottom + 4));
        // Each next tab starts right after the separator, so tabs and gaps tile the bar.
        EXPECT_EQ(next.top, gap.bottom);
      } else {
        EXPECT_EQ(gap, CRect(tab.right, 18, tab.right + 4, 22));
        EXPECT_EQ(next.left, gap.right);
      }
    }
    // None after the last visible tab, none for the hidden one.
    EXPECT_TRUE(bar.GetSeparatorRect(3).IsRectEmpty());
    EXPECT_TRUE(bar.GetSeparatorRect(4).IsRectEmpty());
  }
}

TEST(TabLayout, BarHeightComesFromTheFirstIconWhenNoneIsSet) {
  TestSupport::TempFolder folder;
  std::string icon = folder / "icon.png";
  // A 90 x 24 strip whose 30-wide frames set the tab's width, as the expected rect shows.
  ASSERT_TRUE(TestSupport::WriteSolidPng(icon, 3 * 30, 24, 0xFFFF0000));
  RecordingParent parent;
  MTabCtrl bar(&parent, 7, CRect(0, 0, 300, 80), 1, 1);
  bar.InsertItem(1, u"a", CString::FromUtf8(icon).GetString(), nullptr, -1, 0);
  // The item width is the icon's frame width; the icon fits below its offset.
  EXPECT_EQ(bar.GetItemInfo(0)->rect, CRect(0, 0, 30, 24 + MTabCtrl::kIconTop));
  // An explicit bar height and item width replace the sizes taken from the icon.
  bar.SetTabCtrlHeight(60);
  bar.SetItemWidth(50, 0, 1);
  EXPECT_EQ(bar.GetItemInfo(0)->rect, CRect(0, 0, 50, 60));
}

// --- input and pages, on the headless display ----------------------------------------

constexpr UINT kBar = 40;
// Page ids are 100 + index, so a removed page can be looked up by id.
constexpr UINT kFirstPage = 100;
// Tab names, also shown as the tabs' tooltips.
const char16_t* const kNames[] = {u"Home", u"Keys", u"DPI", u"Macros", u"Lights"};

class TabBarTest : public ButtonInputTest {
 protected:
  // Five tabs 50 wide in (10, 10)-(260, 50), each with a hidden page.
  void Build() {
    // The bar is 250 long, so five 50-wide tabs start at x 10, 60, 110, 160 and 210.
    bar = dialog->Put(new MTabCtrl(dialog.get(), kBar, CRect(10, 10, 260, 50), 1, 1));
    for (int i = 0; i < 5; ++i) {
      // Each page starts hidden; only selection shows one.
      pages.push_back(dialog->Put(new MTabLayout(dialog.get(), kFirstPage + i, CRect(10, 60, 260, 190), 0)));
      // In this overload the first argument is the tab's id, so tab i has id i + 1, which the
      // delete tests read back.
      bar->InsertItem(i + 1, kNames[i], nullptr, pages.back(), -1, 50);
    }
  }
  // Centre reads the tab's current rect, so it follows tabs that have moved.
  CPoint Centre(int tab) const { return Mid(bar->GetItemInfo(tab)->rect); }
  std::vector<int> VisiblePages() const {
    std::vector<int> shown;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->IsVisible()) shown.push_back(static_cast<int>(i));
    }
    return shown;
  }

  MTabCtrl* bar = nullptr;
  std::vector<Nuvex::MControl*> pages;
};

TEST_F(TabBarTest, ProgramSelectionNotifiesOnceAndShowsOnePage) {
  Build();
  // SetSelectItem returns the selected index and sends one Press with that index as wParam.
  EXPECT_EQ(bar->SetSelectItem(2), 2);
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kBar, Press, 0}));
  EXPECT_THAT(dialog->wParams, ElementsAre(2u));
  EXPECT_THAT(VisiblePages(), ElementsAre(2));

  // The same index again is silent.
  EXPECT_EQ(bar->SetSelectItem(2), 2);
  EXPECT_EQ(dialog->notes.size(), 1u);

  EXPECT_EQ(bar->SetSelectItem(4), 4);
  EXPECT_THAT(dialog->wParams, ElementsAre(2u, 4u));
  EXPECT_THAT(VisiblePages(), ElementsAre(4));
  // The previous selection is kept after the switch from 2 to 4.
  EXPECT_EQ(bar->GetPrevSelectItem(), 2);
}

TEST_F(TabBarTest, PressOnATabSelectsItOnce) {
  Build();
  ClickAt(Centre(1));
  EXPECT_EQ(bar->GetSelectItem(), 1);
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kBar, Press, 0}));
  EXPECT_THAT(dialog->wParams, ElementsAre(1u));
  EXPECT_THAT(VisiblePages(), ElementsAre(1));
  ClickAt(Centre(1));
  // A press on the tab already selected sends no second Press.
  EXPECT_EQ(dialog->notes.size(), 1u);
}

TEST_F(TabBarTest, HandlerSelectingAnotherTabWins) {
  Build();
  bool once = false;
  dialog->onEvent = [&](UINT, UINT code) {
    // The guard stops the nested SetSelectItem(3), which sends its own Press, from calling the
    // handler into itself again.
    if (code == Press && !once) {
      once = true;
      bar->SetSelectItem(3);
    }
  };
  ClickAt(Centre(1));
  // The handler's selection, made during the press on tab 1, is the one left standing.
  EXPECT_EQ(bar->GetSelectItem(), 3);
  EXPECT_THAT(VisiblePages(), ElementsAre(3));
}

TEST_F(TabBarTest, HandlerRemovingTheBarEndsTheSelection) {
  Build();
  dialog->onEvent = [&](UINT, UINT code) {
    if (code == Press) dialog->GetPaintManager().RemoveControl(bar);
  };
  // Read before the click because Centre goes through bar, which the handler removes.
  CPoint later = Centre(2);
  ClickAt(Centre(1));
  EXPECT_EQ(dialog->GetControl(kBar), nullptr);
  // No page is left shown after the bar goes during its own Press.
  EXPECT_TRUE(VisiblePages().empty());
  MoveTo(later);  // nothing left pointing at the removed bar
}

TEST_F(TabBarTest, HoverShowsTheNameAndNeverFindsAHiddenTab) {
  Build();
  bar->SetItemVisible(1, 0);
  std::set<int> hovered;
  // Sweeps x 11..256 at y 30 in steps of 5 across the whole bar, hidden tab 1 included.
  for (int x = 11; x < 260; x += 5) {
    MoveTo(CPoint(x, 30));
    hovered.insert(bar->GetHoverItem());
  }
  // -1 covers points over no visible tab; hidden tab 1 is never reported.
  EXPECT_EQ(hovered, (std::set<int>{-1, 0, 2, 3, 4}));

  MoveTo(Centre(0));
  EXPECT_EQ(display->TooltipText(), u"Home");
  MoveTo(Centre(2));
  EXPECT_EQ(display->TooltipText(), u"DPI");
  MoveTo(kOutside);
  EXPECT_EQ(bar->GetHoverItem(), -1);
  EXPECT_EQ(display->TooltipText(), u"");

  // The custom tooltip for tab 3 shows at once, and ClearTabTooltip removes it.
  bar->SetTabTooltip(3, u"Record macros");
  EXPECT_EQ(display->TooltipText(), u"Record macros");
  bar->ClearTabTooltip();
  EXPECT_EQ(display->TooltipText(), u"");
}

TEST_F(TabBarTest, SmallButtonPressSendsSubItemClickWithoutSelecting) {
  TestSupport::TempFolder folder;
  std::string strip = folder / "small.png";
  // A 16 x 8 strip: grey on the left half, white on the right.
  ASSERT_TRUE(TestSupport::WritePng(strip, 16, 8, [](int x, int) { return x < 8 ? 0xFF808080u : 0xFFFFFFFFu; }));
  Build();
  ASSERT_EQ(bar->SetSmallButtonImage(CString::FromUtf8(strip).GetString(), 2), 1);
  CRect small = bar->GetItemInfo(3)->subRect;
  // Cut into two 8 x 8 frames, the small button sits at the top right of tab 3 (160..210): x
  // 202..210, y 10..18.
  EXPECT_EQ(small, CRect(202, 10, 210, 18));
  MoveTo(Mid(small));
  EXPECT_EQ(bar->GetItemInfo(3)->subHot, 1);
  PressLeft();
  ReleaseLeft();
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kBar, SubItemClick, 0}));
  EXPECT_THAT(dialog->wParams, ElementsAre(3u));
  // A press on the small button reports the tab in wParam but leaves the selection at -1.
  EXPECT_EQ(bar->GetSelectItem(), -1);
  MoveTo(Centre(0));
  // Moving to another tab clears the small button's hot flag.
  EXPECT_EQ(bar->GetItemInfo(3)->subHot, 0);
}

TEST_F(TabBarTest, DeletingTheSelectedTabLeavesNoneSelectedAndRemovesItsPage) {
  Build();
  bar->SetSelectItem(2);
  dialog->notes.clear();
  // Deleting the selected tab returns 1, sends nothing, and also removes its page from the dialog.
  EXPECT_EQ(bar->DeleteItem(2), 1);
  EXPECT_EQ(bar->GetItemCount(), 4);
  EXPECT_EQ(bar->GetSelectItem(), -1);
  EXPECT_EQ(dialog->GetControl(kFirstPage + 2), nullptr);
  EXPECT_TRUE(dialog->notes.empty());
  // The others close up.
  EXPECT_EQ(bar->GetItemInfo(2)->rect, CRect(110, 10, 160, 50));
  EXPECT_EQ(bar->GetItemID(2), 4);
}

TEST_F(TabBarTest, DeletingAnEarlierTabKeepsTheSelectionOnItsTab) {
  Build();
  bar->SetSelectItem(3);
  EXPECT_EQ(bar->DeleteItem(0), 1);
  // Deleting tab 0 shifts the selection from 3 to 2, so it stays on the tab with id 4.
  EXPECT_EQ(bar->GetSelectItem(), 2);
  EXPECT_EQ(bar->GetItemID(bar->GetSelectItem()), 4);
  EXPECT_EQ(dialog->GetControl(kFirstPage), nullptr);
}

TEST_F(TabBarTest, PagesAreRemovedThroughTheirOwner) {
  Build();
  // A page made as a child of the bar goes from the bar's list.
  Nuvex::MControl* child = bar->CreatePanel(u"MTabLayout", 300, CRect(10, 60, 260, 190));
  ASSERT_NE(child, nullptr);
  // Returns index 5, after the five built tabs.
  EXPECT_EQ(bar->InsertItem(1, u"Child", nullptr, child, -1, 0), 5);
  EXPECT_EQ(bar->DeleteItem(5), 1);
  // Deleting its tab removes the page from the bar's list too.
  EXPECT_TRUE(bar->GetControls().empty());

  // A page no list holds is left to whoever made it.
  auto loose = std::make_unique<MTabLayout>(dialog.get(), 301, CRect(10, 60, 260, 190), 0);
  bar->InsertItem(1, u"Loose", nullptr, loose.get(), -1, 0);
  EXPECT_EQ(bar->DeleteItem(5), 1);
  loose.reset();  // would be a double delete had the bar deleted it

  // Two tabs sharing a page: the survivor no longer points at it.
  Nuvex::TabItemInfo twin;
  twin.id = 9;
  twin.page = pages[0];
  bar->InsertItem(1, std::move(twin));
  EXPECT_EQ(bar->DeleteItem(0), 1);
  // Deleting tab 0 removes page 0 and clears the twin's pointer to it, so the twin, now at index
  // 0, has no page.
  EXPECT_EQ(bar->GetItemInfo(0)->page, nullptr);
}

TEST_F(TabBarTest, InsertingBeforeTheSelectionKeepsItOnItsTab) {
  Build();
  bar->SetSelectItem(1);
  Nuvex::TabItemInfo first;
  first.id = 77;
  EXPECT_EQ(bar->InsertItem(0, std::move(first)), 0);
  // A tab inserted before the selection moves it from 1 to 2, keeping it on the same tab.
  EXPECT_EQ(bar->GetSelectItem(), 2);
  Nuvex::TabItemInfo last;
  last.id = 78;
  // -1 is out of range, so the tab is appended at index 6 after the six already there.
  EXPECT_EQ(bar->InsertItem(-1, std::move(last)), 6);  // out of range: appended
  EXPECT_EQ(bar->GetItemID(6), 78);
}

TEST_F(TabBarTest, BadIndexesChangeNothing) {
  Build();
  bar->SetSelectItem(1);
  dialog->notes.clear();
  for (int index : {-1, 5, 6, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    // Each bad index keeps the selection, returning the current index 1.
    EXPECT_EQ(bar->SetSelectItem(index), 1);
    EXPECT_EQ(bar->GetItemInfo(index), nullptr);
    EXPECT_EQ(bar->GetItemID(index), 0);
    EXPECT_EQ(bar->SetItemText(index, u"x"), 0);
    EXPECT_EQ(bar->SetItemVisible(index, 0), 0);
    EXPECT_EQ(bar->GetItemVisible(index), 0);
    EXPECT_EQ(bar->DeleteItem(index), 0);
    // A tooltip set for a bad index is never shown.
    bar->SetTabTooltip(index, u"x");
    EXPECT_EQ(display->TooltipText(), u"");
  }
  EXPECT_EQ(bar->GetItemCount(), 5);
  EXPECT_TRUE(dialog->notes.empty());
  EXPECT_THAT(VisiblePages(), ElementsAre(1));
  // Every name stays as Build set it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->GetItemInfo(i)->name, CString(kNames[i]));
}

TEST_F(TabBarTest, EmptyAndAllHiddenBarsTakeInputQuietly) {
  // A bar with no tabs; sizing it must not divide anything.
  auto* empty = dialog->Put(new MTabCtrl(dialog.get(), 41, CRect(10, 10, 260, 50), 1, 1));
  empty->SetItemWidth(120, 80, 1);
  // With no tabs, selection stays at -1.
  EXPECT_EQ(empty->SetSelectItem(0), -1);
  ClickAt(CPoint(50, 30));
  EXPECT_EQ(empty->GetHoverItem(), -1);
  // Removed before Build so its area and the next bar's overlap no longer.
  dialog->GetPaintManager().RemoveControl(empty);

  Build();
  // With every tab hidden, hover and selection stay -1 and nothing is sent.
  for (int i = 0; i < 5; ++i) bar->SetItemVisible(i, 0);
  ClickAt(CPoint(50, 30));
  EXPECT_EQ(bar->GetHoverItem(), -1);
  EXPECT_EQ(bar->GetSelectItem(), -1);
  EXPECT_TRUE(dialog->notes.empty());
}

// --- faces ----------------------------------------------------------------------------

constexpr std::uint32_t kBackground = 0xFF000000;
// Colours of the three 10-pixel frames, in order.
constexpr std::uint32_t kFrames[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

class TabFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 30 x 10 strip with frames red, green, blue.
    ASSERT_TRUE(TestSupport::WritePng(strip3, 30, 10, [](int x, int) { return kFrames[x / 10]; }));
    // A single 10 x 10 yellow icon.
    ASSERT_TRUE(TestSupport::WriteSolidPng(single, 10, 10, 0xFFFFFF00));
  }
  // Three tabs 50 long, the icons of `file` cut into `frames`.
  std::unique_ptr<MTabCtrl> Make(int orientation, const std::string& file, int frames) {
    // Whichever bar height or item width the orientation uses, the calls below make every tab 50 x
    // 50.
    CRect rc = orientation == kVertical ? CRect(0, 0, 50, 150) : CRect(0, 0, 150, 50);
    auto bar = std::make_unique<MTabCtrl>(&parent, 7, rc, 1, 1);
    bar->SetOrientation(orientation);
    // names keeps each path's CString, whose buffer is passed to InsertItem.
    names.push_back(CString::FromUtf8(file));
    for (int i = 0; i < 3; ++i) bar->InsertItem(i + 1, u"t", names.back().GetString(), nullptr, frames, 50);
    bar->SetItemHeight(50, 0, 1);
    bar->SetTabCtrlHeight(50);
    bar->SetItemWidth(50, 0, 1);
    return bar;
  }
  // The buffer exceeds the bar, so anything the bar draws outside its own rect would show.
  static MDC Render(MTabCtrl& bar) {
    MDC dc(200, 200);
    dc.Fill(CRect(0, 0, 200, 200), kBackground);
    Nuvex::HDC hdc = &dc;
    bar.Draw(hdc, CRect(0, 0, 200, 200));
    return dc;
  }
  // The icon's centre pixel of tab i: centred across, 10 below the top.
  static CPoint IconCentre(int orientation, int tab) {
    // A 10 x 10 icon whose top is 10 below the tab's top has its centre at 15; 25 is the middle
    // across a 50-pixel tab.
    return orientation == kVertical ? CPoint(25, 50 * tab + 15) : CPoint(50 * tab + 25, 15);
  }

  TestSupport::TempFolder folder;
  std::string strip3 = folder / "tab3.png";
  std::string single = folder / "tab1.png";
  RecordingParent parent;
  std::vector<CString> names;
};

TEST_F(TabFaceTest, HoveredAndSelectedTabsShowTheSecondFrame) {
  for (int orientation : {kHorizontal, kVertical}) {
    SCOPED_TRACE(Along(orientation));
    auto bar = Make(orientation, strip3, -1);
    MDC plain = Render(*bar);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(plain.PixelAt(IconCentre(orientation, i).x, IconCentre(orientation, i).y) & 0xFFFFFF, 0xFF0000u);
    // Nothing above the icon's offset.
    EXPECT_EQ(plain.PixelAt(IconCentre(orientation, 0).x, IconCentre(orientation, 0).y - 6), kBackground);

    bar->SetSelectItem(1);
    // Tab 1 is selected and tab 2 hovered, so the expected colours show that each state draws the
    // second frame.
    bar->OnControlMouseMove(0, IconCentre(orientation, 2));
    ASSERT_EQ(bar->GetHoverItem(), 2);
    MDC lit = Render(*bar);
    std::uint32_t want[3] = {0xFF0000, 0x00FF00, 0x00FF00};
    for (int i = 0; i < 3; ++i) {
      CPoint at = IconCentre(orientation, i);
      EXPECT_EQ(lit.PixelAt(at.x, at.y) & 0xFFFFFF, want[i]) << "tab " << i;
    }
  }
}

TEST_F(TabFaceTest, OneFrameIconsAndBrokenStripsDrawSafely) {
  auto one = Make(kHorizontal, single, 1);
  one->SetSelectItem(0);
  // With one frame, the selected tab still shows that frame.
  EXPECT_EQ(Render(*one).PixelAt(25, 15) & 0xFFFFFF, 0xFFFF00u);  // frame 0 stands in for 1

  // 0 frames reads as one: the whole strip, centred.
  auto whole = Make(kHorizontal, strip3, 0);
  whole->SetSelectItem(2);
  MDC dc = Render(*whole);
  // The whole 30-wide strip is centred in tab 2 (100..150) from x 110, so x 115 falls in red and x
  // 135 in blue.
  EXPECT_EQ(dc.PixelAt(115, 15) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(dc.PixelAt(135, 15) & 0xFFFFFF, 0x0000FFu);

  // More frames than pixels, a missing file: nothing drawn, no fault.
  auto thin = Make(kHorizontal, strip3, 31);
  thin->SetSelectItem(2);
  EXPECT_EQ(Render(*thin).PixelAt(125, 15), kBackground);
  auto missing = Make(kVertical, folder / "none.png", -1);
  // A missing file leaves the tab with a null icon.
  EXPECT_EQ(missing->GetItemInfo(0)->icon, nullptr);
  missing->SetSelectItem(1);
  EXPECT_EQ(Render(*missing).PixelAt(25, 65), kBackground);
}

}  // namespace
}  // namespace NuvexTest
