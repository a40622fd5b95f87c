// Routing of input through a control tree, without a window: a container
// with three children, the first two overlapping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ProbeControl.h"
#include "toolkit/core/MControlFont.h"

namespace NuvexTest {
namespace {

using ::testing::ElementsAre;

// Sets up box under root with children a, b and c. The rects of a and b overlap in the square from
// 40 to 60, so a point such as (50,50) lies in both of them. c lies apart, and the point (190,5)
// is inside box but outside every child.
class ControlTree : public ::testing::Test {
 protected:
  ControlTree() {
    box = new ProbeControl(&root, "box", 10, CRect(0, 0, 200, 200), &journal);
    a = new ProbeControl(box, "a", 11, CRect(10, 10, 60, 60), &journal);
    b = new ProbeControl(box, "b", 12, CRect(40, 40, 100, 100), &journal);
    c = new ProbeControl(box, "c", 13, CRect(120, 120, 180, 180), &journal);
    box->AddControl(a);
    box->AddControl(b);
    box->AddControl(c);
  }
  // Only box is deleted here, and its children are handed to it with AddControl.
  ~ControlTree() override { delete box; }

  // The entries of one control, in order.
  std::vector<std::string> Of(const std::string& name) const {
    // Journal lines start with the control's name and a space, for example "b down (50,50)".
    // Of("b") gives "down (50,50)" and skips lines such as "box ..." because of the required
    // space.
    std::vector<std::string> out;
    for (const auto& line : journal) {
      if (line.rfind(name + " ", 0) == 0) out.push_back(line.substr(name.size() + 1));
    }
    return out;
  }
  // Returns the position of an exact journal line, or -1 when the line is absent.
  std::ptrdiff_t IndexOf(const std::string& line) const {
    auto it = std::find(journal.begin(), journal.end(), line);
    return it == journal.end() ? -1 : it - journal.begin();
  }

  Journal journal;
  RecordingParent root;
  ProbeControl* box;
  ProbeControl* a;
  ProbeControl* b;
  ProbeControl* c;
};

TEST_F(ControlTree, OverlappingSiblingsGiveInputToTheLaterOne) {
  // The later sibling b wins the overlap and becomes hot.
  box->OnMouseMove(0, {50, 50});
  EXPECT_EQ(box->GetHotControl(), b);
  journal.clear();

  box->OnLButtonDown(0, {50, 50});
  box->OnLButtonUp(0, {50, 50});
  EXPECT_THAT(Of("b"), ElementsAre("down (50,50)", "up (50,50)"));
  EXPECT_TRUE(Of("a").empty());
}

TEST_F(ControlTree, MovingToAnotherControlShowsTheFirstAMoveOutsideBeforeTheSecondIsHot) {
  box->OnMouseMove(0, {130, 130});
  ASSERT_EQ(box->GetHotControl(), c);
  journal.clear();

  // c, the old hot control, first gets the move at the outside point, and only then does a receive
  // it.
  box->OnMouseMove(0, {20, 20});
  EXPECT_EQ(box->GetHotControl(), a);
  EXPECT_THAT(Of("c"), ElementsAre("move (20,20)"));
  EXPECT_THAT(Of("a"), ElementsAre("move (20,20)"));
  // Moves within the hot control go straight to it.
  journal.clear();
  box->OnMouseMove(0, {25, 25});
  EXPECT_THAT(journal, ElementsAre("a move (25,25)"));
}

// The press on c captures the input, so later moves and the release outside go to c alone.
TEST_F(ControlTree, APressDraggedOutsideKeepsGoingToTheControlUntilRelease) {
  box->OnMouseMove(0, {130, 130});
  box->OnLButtonDown(0, {130, 130});
  journal.clear();

  box->OnMouseMove(0, {20, 20});
  box->OnMouseMove(0, {5, 190});
  box->OnLButtonUp(0, {5, 190});
  EXPECT_THAT(journal, ElementsAre("c move (20,20)", "c move (5,190)", "c up (5,190)"));
  // No click for a release outside.
  EXPECT_TRUE(std::none_of(root.events.begin(), root.events.end(),
                           [](const RecordingParent::Event& e) { return e.code == Nuvex::Click; }));

  // Released: the next move walks the children again.
  journal.clear();
  // After the release the hot control is chosen from the children under the point again.
  box->OnMouseMove(0, {20, 20});
  EXPECT_EQ(box->GetHotControl(), a);
}

TEST_F(ControlTree, ADoubleClickOnAModeZeroControlIsASecondPress) {
  box->OnMouseMove(0, {130, 130});
  box->OnLButtonDown(0, {130, 130});
  box->OnLButtonUp(0, {130, 130});
  // In the default mode, zero, the double click reaches c as a plain down.
  box->OnLButtonDblClk(0, {130, 130});
  box->OnLButtonUp(0, {130, 130});
  EXPECT_THAT(Of("c"),
              ElementsAre("move (130,130)", "down (130,130)", "up (130,130)", "down (130,130)", "up (130,130)"));
}

TEST_F(ControlTree, ADoubleClickOnAModeOneControlIsADoubleClick) {
  box->SetDoubleClickMode(1);
  // The point (190,5) is over no child, so the container gets the double click itself.
  box->OnLButtonDblClk(0, {190, 5});
  EXPECT_THAT(Of("box"), ElementsAre("dblclk (190,5)"));
}

TEST_F(ControlTree, APressOnEmptySpaceGoesToTheContainerItself) {
  box->OnMouseMove(0, {130, 130});
  box->OnLButtonDown(0, {130, 130});
  box->OnLButtonUp(0, {130, 130});
  box->OnMouseMove(0, {190, 5});
  journal.clear();

  box->OnLButtonDown(0, {190, 5});
  EXPECT_THAT(journal, ElementsAre("box down (190,5)"));
  EXPECT_TRUE(box->IsPressed());
}

TEST_F(ControlTree, DisabledOrHiddenChildrenDoNotTakeThePress) {
  // Disabled b is passed over, and a takes the press and becomes hot even though no move came
  // first.
  b->SetEnabled(0);
  box->OnLButtonDown(0, {50, 50});
  EXPECT_EQ(box->GetHotControl(), a);
  box->OnLButtonUp(0, {50, 50});

  a->SetVisible(0);
  b->SetEnabled(1);
  b->SetVisible(0);
  journal.clear();
  box->OnMouseMove(0, {50, 50});
  box->OnLButtonDown(0, {50, 50});
  EXPECT_TRUE(Of("a").empty());
  EXPECT_TRUE(Of("b").empty());
}

TEST_F(ControlTree, WheelGoesToTheHotChildElseTheContainerThenTheChildrenUnderThePoint) {
  c->takesWheel = true;
  box->OnMouseMove(0, {130, 130});
  journal.clear();
  // OnScroll returns 1 when some control takes the wheel.
  EXPECT_EQ(box->OnScroll(1, 1, {130, 130}), 1);
  EXPECT_THAT(journal, ElementsAre("c scroll 1"));

  // Not over the hot child: the container first, then the children under
  // the point in order until one takes it.
  journal.clear();
  b->takesWheel = true;
  // a is asked but does not take the wheel, so the walk goes on to b. c is not under the point and
  // is never asked.
  EXPECT_EQ(box->OnScroll(1, 0, {50, 50}), 1);
  EXPECT_THAT(journal, ElementsAre("box scroll 0", "a scroll 0", "b scroll 0"));

  journal.clear();
  box->SetEnabled(0);
  // A disabled container returns 0 and asks no one.
  EXPECT_EQ(box->OnScroll(1, 0, {50, 50}), 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ControlTree, KeysDescendAlongTheFocusedChildren) {
  auto* inner = new ProbeControl(b, "inner", 20, CRect(45, 45, 55, 55), &journal);
  b->AddControl(inner);
  b->SetFocusedFlag(1);
  inner->takesKeys = true;

  // Only b's branch is asked because b is focused, so box and a stay silent. The call returns 1
  // because inner takes the key.
  EXPECT_EQ(box->OnKeyDown(65, 1, 17), 1);
  // b has no focused child: b itself first, then its children.
  EXPECT_THAT(journal, ElementsAre("b key 65 17", "inner key 65 17"));

  journal.clear();
  b->SetFocusedFlag(0);
  // With no focus, box and then the whole tree are asked in order. The walk stops at inner, so c
  // is never reached.
  EXPECT_EQ(box->OnKeyDown(66, 1, 0), 1);
  EXPECT_THAT(journal, ElementsAre("box key 66 0", "a key 66 0", "b key 66 0", "inner key 66 0"));
}

TEST_F(ControlTree, TimerTicksReachOnlyVisibleChildrenThatWantThem) {
  a->SetRunTimer(1);
  b->SetRunTimer(1);
  b->SetVisible(0);
  EXPECT_EQ(box->OnTimer(), 1);
  // box counts its own tick, although only a and b set a run timer.
  EXPECT_EQ(box->ticks, 1);
  EXPECT_EQ(a->ticks, 1);
  EXPECT_EQ(b->ticks, 0);
  EXPECT_EQ(c->ticks, 0);
}

TEST_F(ControlTree, DrawingGoesAreasThenTheControlThenChildrenInsideTheClip) {
  auto* area = new ProbeControl(box, "area", 30, CRect(0, 0, 200, 20), &journal);
  box->AddArea(area);
  for (ProbeControl* p : {area, box, a, b, c}) p->logDraw = true;
  Nuvex::HDC hdc = nullptr;
  box->Draw(hdc, CRect(0, 0, 200, 200));
  // The area draws before its container, and the children draw after it in the order they were
  // added.
  EXPECT_THAT(journal, ElementsAre("area draw", "box draw", "a draw", "b draw", "c draw"));

  journal.clear();
  // A clip rect that misses the container draws nothing.
  box->Draw(hdc, CRect(300, 300, 400, 400));
  EXPECT_TRUE(journal.empty());
}

TEST_F(ControlTree, GetControlSearchesDepthFirstAndTheFirstMatchWins) {
  auto* deep = new ProbeControl(a, "deep", 13, CRect(), &journal);  // same id as c
  a->AddControl(deep);
  auto* area = new ProbeControl(box, "area", 40, CRect(), &journal);
  box->AddArea(area);
  auto* inArea = new ProbeControl(area, "inArea", 41, CRect(), &journal);
  area->AddControl(inArea);

  // deep sits under a, which comes before c, so the depth-first search finds deep for id 13.
  EXPECT_EQ(box->GetControl(13), deep);
  EXPECT_EQ(box->GetControl(12), b);
  // Controls inside areas are searched as well.
  EXPECT_EQ(box->GetControl(41), inArea);
  EXPECT_EQ(box->GetControl(999), nullptr);
}

TEST_F(ControlTree, RemovingTheHotChildDeletesItAndLeavesNoHotPointer) {
  box->OnMouseMove(0, {130, 130});
  ASSERT_EQ(box->GetHotControl(), c);
  // The removal returns 0, deletes c and clears the hot pointer.
  EXPECT_EQ(box->RemoveControl(c), 0);
  EXPECT_EQ(box->GetHotControl(), nullptr);
  EXPECT_GE(IndexOf("c deleted"), 0);
  EXPECT_EQ(box->GetControls().size(), 2u);

  // A pointer the container does not own is left alone.
  ProbeControl stranger(&root, "stranger", 50, CRect(), &journal);
  // A control that box does not hold is neither removed nor deleted.
  box->RemoveControl(&stranger);
  EXPECT_EQ(IndexOf("stranger deleted"), -1);

  box->OnMouseMove(0, {130, 130});  // nothing there any more
  EXPECT_EQ(box->GetHotControl(), nullptr);
}

TEST_F(ControlTree, AHandlerMayRemoveItsOwnSender) {
  // The click of c removes c, as a dialog rebuilding its page does.
  c->SetParent(&root);
  root.onEvent = [&](UINT id, UINT code) {
    if (id == 13 && code == Nuvex::Click) box->RemoveControl(c);
  };
  box->OnMouseMove(0, {130, 130});
  box->OnLButtonDown(0, {130, 130});
  box->OnLButtonUp(0, {130, 130});
  EXPECT_EQ(box->GetControls().size(), 2u);
  EXPECT_EQ(box->GetHotControl(), nullptr);
  box->OnMouseMove(0, {20, 20});
  EXPECT_EQ(box->GetHotControl(), a);
}

TEST_F(ControlTree, ATickHandlerMayDeleteTheContainerThatIsWalkingItsChildren) {
  // During the walk of the container's children the first child's tick
  // removes the whole container; the walk must stop without touching it.
  auto* outer = new ProbeControl(&root, "outer", 1000, CRect(0, 0, 300, 300), &journal);
  // inner covers all of outer. The tick of first removes inner, and second must not be ticked
  // after that.
  auto* inner = new ProbeControl(outer, "inner", 1001, CRect(0, 0, 300, 300), &journal);
  outer->AddControl(inner);
  auto* first = new ProbeControl(inner, "first", 1002, CRect(0, 0, 10, 10), &journal);
  inner->AddControl(first);
  inner->AddControl(new ProbeControl(inner, "second", 1003, CRect(20, 20, 30, 30), &journal));
  first->onTick = [&] { outer->RemoveControl(inner); };
  inner->SetRunTimer(1);
  first->SetRunTimer(1);
  // The tick still reports 1 after the container was deleted mid-walk.
  EXPECT_EQ(outer->OnTimer(), 1);
  EXPECT_TRUE(outer->GetControls().empty());
  delete outer;
}

TEST_F(ControlTree, RepaintRequestsOnlyForRealChanges) {
  auto* text = new Nuvex::MControlFont(&root, 60, CRect(0, 0, 10, 10), u"x", 1, 1, 1);
  std::unique_ptr<Nuvex::MControlFont> owner(text);
  // Making the control visible and setting left alignment cause no repaint, since the test expects
  // none here.
  text->SetVisible(1);
  text->SetAlignment(Nuvex::MControlFont::kAlignLeft);
  text->SetAlignment(Nuvex::MControlFont::kAlignLeft, Nuvex::MControlFont::kVAlignCenter);
  EXPECT_TRUE(root.repaints.empty());

  text->SetAlignment(Nuvex::MControlFont::kAlignRight);
  EXPECT_EQ(root.repaints.size(), 1u);
  text->SetVisible(0);  // hiding repaints too, to clear the old face
  EXPECT_EQ(root.repaints.size(), 2u);
  text->SetTitle(u"y");  // hidden: no repaint
  EXPECT_EQ(root.repaints.size(), 2u);

  text->SetVisible(1);
  root.repaints.clear();
  // The repaint covers the union of the old rect (0,0,10,10) and the new rect (20,0,30,10), which
  // is (0,0,30,10).
  text->SetRect(CRect(20, 0, 30, 10));
  EXPECT_THAT(root.repaints, ElementsAre(CRect(0, 0, 30, 10)));
}

TEST_F(ControlTree, ParentVisibilityStopsAtTheDialogAndFollowsTheChain) {
  // The parent chain stops at an object whose class name is MDialog.
  struct FakeDialog : Nuvex::MObject {
    const char16_t* GetClassNameW() override { return u"MDialog"; }
  } dialog;
  box->SetParent(&dialog);
  auto* inner = new ProbeControl(b, "inner", 20, CRect(), &journal);
  b->AddControl(inner);

  EXPECT_EQ(inner->IsParentVisible(), 1);
  b->SetVisible(0);
  EXPECT_EQ(inner->IsParentVisible(), 0);
  b->SetVisible(1);
  box->SetVisible(0);
  EXPECT_EQ(inner->IsParentVisible(), 0);
  // box is hidden, but its own check looks only at its parent, the dialog, so it returns 1.
  EXPECT_EQ(box->IsParentVisible(), 1);  // its parent is the dialog

  ProbeControl orphan(nullptr, "orphan", 1, CRect(), nullptr);
  // A control without a parent reports 0.
  EXPECT_EQ(orphan.IsParentVisible(), 0);
}

}  // namespace
}  // namespace NuvexTest
