// The page container of tabs: made by both factories, keeps its children
// where the program put them, lets ticks through, and takes the pointer
// only where one of its children is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "../core/ProbeControl.h"
#include "ButtonDialog.h"
#include "toolkit/controls/CScrollVertical.h"
#include "toolkit/controls/MTabLayout.h"
#include "toolkit/core/ControlFactory.h"

namespace NuvexTest {
namespace {

using Nuvex::ControlFactory;
using Nuvex::MTabLayout;

TEST(TabLayout, BothFactoriesMakeAnUntitledOneFramePageThatPassesTicks) {
  for (ControlFactory::Set set : {ControlFactory::Dialog, ControlFactory::Panel}) {
    std::unique_ptr<MControl> made(
        ControlFactory::Create(set, nullptr, u"MTabLayout", 6, CRect(0, 0, 200, 100), u"T", 0, 0));
    auto* layout = dynamic_cast<MTabLayout*>(made.get());
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->IsClass(u"MTabLayout"));
    EXPECT_EQ(layout->GetTitle(), u"");
    EXPECT_EQ(layout->GetFrameCount(), 1);
    EXPECT_TRUE(layout->IsRunTimer());
    EXPECT_FALSE(layout->IsVisible());
    EXPECT_FALSE(layout->IsEnabled());
  }
}

TEST(TabLayout, TicksOfItsOwnerReachATickingChild) {
  Journal journal;
  RecordingParent root;
  ProbeControl owner(&root, "owner", 1, CRect(0, 0, 300, 300), &journal);
  auto* layout = new MTabLayout(&owner, 5, CRect(0, 0, 300, 300), 1);
  owner.AddControl(layout);
  auto* child = new ProbeControl(layout, "child", 50, CRect(10, 10, 60, 40), &journal);
  layout->AddControl(child);
  child->SetRunTimer(1);

  owner.OnTimer();
  EXPECT_EQ(child->ticks, 1);
}

TEST(TabLayout, ANewRectangleIsOnlyStored) {
  RecordingParent root;
  MTabLayout layout(&root, 5, CRect(0, 0, 100, 100), 1);
  auto* row = new ProbeControl(&layout, "row", 50, CRect(0, 150, 90, 190), nullptr);
  layout.AddControl(row);
  const CRect barBefore = layout.GetScrollVertical()->GetRect();

  layout.SetRect(CRect(10, 10, 60, 60));
  EXPECT_EQ(layout.GetRect(), CRect(10, 10, 60, 60));
  EXPECT_EQ(row->GetRect(), CRect(0, 150, 90, 190));
  EXPECT_EQ(layout.GetScrollVertical()->GetRect(), barBefore);
  EXPECT_FALSE(layout.GetScrollVertical()->IsVisible());
  EXPECT_EQ(layout.GetVerticalOffset(), 0);
}

// A button below a page that covers the whole window, and a button on the
// page: each click reaches the control drawn under the pointer.
class TabLayoutInput : public ButtonInputTest {
 protected:
  void SetUp() override {
    ButtonInputTest::SetUp();
    below = dialog->Put(new ProbeControl(dialog.get(), "below", 10, CRect(20, 20, 120, 60), &journal));
    page = dialog->Put(new MTabLayout(dialog.get(), 5, CRect(0, 0, 300, 200), 1));
    onPage = new ProbeControl(page, "onPage", 50, CRect(150, 100, 250, 150), &journal);
    page->AddControl(onPage);
    dialog->notes.clear();
  }

  Journal journal;
  ProbeControl* below = nullptr;
  MTabLayout* page = nullptr;
  ProbeControl* onPage = nullptr;
};

TEST_F(TabLayoutInput, EmptyPartsOfThePageLeaveThePointerToTheControlsBelow) {
  ClickAt({60, 40});
  EXPECT_THAT(dialog->notes, ElementsAre(Note{10, Press, 0}, Note{10, Click, 0}));

  dialog->notes.clear();
  ClickAt({200, 120});
  EXPECT_THAT(dialog->notes, ElementsAre(Note{50, Press, 0}, Note{50, Click, 0}));

  // Nothing at all under the pointer: the page does not take the press.
  dialog->notes.clear();
  journal.clear();
  ClickAt({280, 20});
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(TabLayoutInput, AHiddenChildDoesNotMakeThePageTakeThePointer) {
  onPage->SetVisible(0);
  EXPECT_EQ(page->OnCheckMouseResponse(0, {200, 120}), 0);
  onPage->SetVisible(1);
  EXPECT_EQ(page->OnCheckMouseResponse(0, {200, 120}), 1);
  EXPECT_EQ(page->OnCheckMouseResponse(0, {400, 120}), 0);
}

}  // namespace
}  // namespace NuvexTest
