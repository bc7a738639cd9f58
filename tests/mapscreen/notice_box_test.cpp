#include <gtest/gtest.h>

#include <string>

#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "mapscreen/items/TaskSym.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/AirspaceActions.h"
#include "mapscreen/view/NoticeBox.h"
#include "render/canvas/Canvas.h"
#include "tests/mapscreen/support/screen_fixture.h"

using mvtest::NearColour;
using mvtest::PixelAt;
using mvtest::ScreenItemsTest;

namespace {

// An object that says when it is gone.
class CTracked : public CItfBase {
 public:
  // A new object counts one reference, its creator's, so a test gives up its hold with Release()
  // and not with delete.
  explicit CTracked(bool& gone) : m_gone(gone) { Unlock(ITF_LOCK_EXCLUSIVE); }
  ~CTracked() override { m_gone = true; }

 private:
  // The destructor writes through this reference, so the flag has to outlive the object.
  bool& m_gone;
};

class NoticeBoxTest : public ScreenItemsTest {
 protected:
  // The layout gives the box a valid rect for a 240 x 320 screen, which the tests that skip
  // FillNoticeBox rely on.
  void SetUp() override {
    ScreenItemsTest::SetUp();
    box = Item<CWarnSym>(CWarnSym::kId);
    ASSERT_NE(box, nullptr);
    box->Layout(nullptr, &Page(), 240, 320);
  }
  CWarnSym* box = nullptr;
  CNotifyQueue queue;
};

TEST_F(NoticeBoxTest, EachKindOfNoticeGivesItsColourButtonsAndCommands) {
  bool gone = false;
  CTracked* airspace = new CTracked(gone);
  // The colour follows the priority, while the kind decides on the buttons. For the airspace kind
  // 5, extra becomes the airspace index; -1 stands for no airspace and, among the commands, for no
  // button.
  const struct {
    int kind, priority, extra;
    const wchar_t* title;
    bool related;
    plat::COLORREF colour;
    int32_t index;
    bool start, finish;
    int32_t left, middle, right;  // commands of a touch in the row's left, middle and right
  } cases[] = {
      {5, 100, 3, L"TMA (FL95)", true, CWarnSym::kDefaultColour, 3, false, false, 1176, 1179, 1295},
      {5, 200, 0, L"CTR", true, 0x0000FF, 0, false, false, 1176, 1179, 1295},
      {12, 0, 0, L"Start", false, 0xFFFFFF, -1, true, false, 30116, 30097, 30097},
      {28, 150, 0, L"Finish", false, CWarnSym::kDefaultColour, -1, false, true, 1326, 1326, 1326},
      {4, 0, 0, L"Device connected!", false, 0xFFFFFF, -1, false, false, -1, -1, -1},
      {33, 99, 0, L"Log replay", false, 0xFFFFFF, -1, false, false, -1, -1, -1},
  };
  for (const auto& c : cases) {
    // The earlier case's notice has to go first, or one with a higher priority, such as the 200
    // before the 0, could be shown again.
    queue.RemoveAll();
    queue.Post(new CNotifyMsg(c.kind, c.priority, 5000, c.title, L"", 100, 100, c.extra,
                              c.related ? airspace : nullptr));
    FillNoticeBox(queue, *box);
    box->Layout(nullptr, &Page(), 240, 320);
    const std::wstring label = c.title;
    EXPECT_TRUE(box->visible) << c.kind;
    EXPECT_EQ(box->title, label);
    EXPECT_EQ(box->boxColour, c.colour) << c.kind << "/" << c.priority;
    EXPECT_EQ(box->GetAirspaceIndex(), c.index) << c.kind;
    EXPECT_EQ(box->GetAirspace(), c.related ? airspace : nullptr) << c.kind;
    EXPECT_EQ(box->GetStartButtons(), c.start) << c.kind;
    EXPECT_EQ(box->GetFinishButton(), c.finish) << c.kind;
    const bool row = c.index >= 0 || c.start || c.finish;
    EXPECT_EQ(box->rowHeight > 0, row) << c.kind;
    const int32_t y = box->rect.bottom - 1;
    // In a box 240 wide the airspace thirds are 80 each, so these points hit one button each. The
    // start row has two halves, and 120 already belongs to the right one; the finish button fills
    // the whole row.
    const int32_t xs[3] = {10, 120, 230};
    const int32_t expected[3] = {c.left, c.middle, c.right};
    for (int i = 0; i < 3; ++i) {
      int32_t command = -1;
      if (c.finish) command = box->HitFinishButton(xs[i], y);
      else if (c.start) command = box->HitStartButtons(&Page(), xs[i], y);
      else if (c.index >= 0) command = box->HitAirspaceButtons(xs[i], y);
      EXPECT_EQ(command, expected[i]) << c.kind << " at " << xs[i];
    }
    // Above the row no button answers.
    if (row) EXPECT_EQ(box->HitAirspaceButtons(10, box->rect.bottom - box->rowHeight - 1), -1) << c.kind;
  }
  // This was the last reference: the later cases carry no airspace, so the queue and the box have
  // dropped theirs.
  airspace->Release();
  EXPECT_TRUE(gone);  // the later notices let it go
  queue.RemoveAll();
  FillNoticeBox(queue, *box);
  EXPECT_FALSE(box->visible);
}

TEST_F(NoticeBoxTest, ANoticeWithoutTextsIsNotShown) {
  // Its priority of 300 is far above the other's 0, yet with both texts empty it is passed over.
  queue.Post(new CNotifyMsg(9, 300, 5000, L"", L""));
  queue.Post(new CNotifyMsg(4, 0, 5000, L"Device", L"connected"));
  FillNoticeBox(queue, *box);
  EXPECT_TRUE(box->visible);
  EXPECT_EQ(box->kind, 4);
}

TEST_F(NoticeBoxTest, TheRowStaysWhileAnyOfItsReasonsHolds) {
  const int32_t bare = box->rect.bottom;
  box->SetFinishButton(true);
  const int32_t withRow = box->rect.bottom;
  ASSERT_GT(withRow, bare);
  // The new reason is set before the old one is cleared, so the row is never without one and the
  // lower edge stays put.
  box->SetAirspace(2, nullptr);
  box->SetFinishButton(false);
  EXPECT_EQ(box->rect.bottom, withRow);  // the airspace warning keeps it
  box->SetStartButtons(true);
  box->SetAirspace(-1, nullptr);
  EXPECT_EQ(box->rect.bottom, withRow);
  box->SetStartButtons(false);
  EXPECT_EQ(box->rect.bottom, bare);
  EXPECT_EQ(box->rowHeight, 0);
}

// A box the pilot moved away from the screen's left edge: its buttons are
// the thirds (halves) of the box where it stands.
TEST_F(NoticeBoxTest, AMovedBoxAnswersWithTheButtonsUnderTheTap) {
  box->SetAirspace(2, nullptr);
  // The shift is wide enough to expose a hit test measured from the screen's edge: with thirds of
  // 80, x = 201 would then count as the right button instead of the left.
  constexpr int32_t kShift = 200;
  box->rect.left += kShift;
  box->rect.right += kShift;
  const int32_t y = box->rect.bottom - 1;
  const int32_t third = (box->rect.right - box->rect.left) / 3;
  EXPECT_EQ(box->HitAirspaceButtons(box->rect.left + 1, y), CWarnSym::kPauseToday);
  EXPECT_EQ(box->HitAirspaceButtons(box->rect.left + third + 1, y), CWarnSym::kPauseMinutes);
  EXPECT_EQ(box->HitAirspaceButtons(box->rect.right - 1, y), CWarnSym::kMute);
  box->SetAirspace(-1, nullptr);
  box->SetStartButtons(true);
  // The lower edge is read again, because the row went with the airspace and came back with the
  // start buttons.
  const int32_t row = box->rect.bottom - 1;
  EXPECT_EQ(box->HitStartButtons(nullptr, box->rect.left + 1, row), CWarnSym::kUseStart);
  EXPECT_EQ(box->HitStartButtons(nullptr, box->rect.right - 1, row), CWarnSym::kStartAgain);
}

TEST_F(NoticeBoxTest, ATouchOnTheBoxTakesTheStartWhileTheStartStatusShows) {
  box->SetStartButtons(true);
  // This point lies above the button row, and x = 200 is in the right half, where the row itself
  // would answer kStartAgain; kUseStart therefore comes from the box's own area.
  const int32_t inBox = box->rect.top + 1;
  Page().FindSym(CTaskSym::kId)->SetVisible(false);
  EXPECT_EQ(box->HitStartButtons(&Page(), 200, inBox), -1);
  Page().FindSym(CTaskSym::kId)->SetVisible(true);
  EXPECT_EQ(box->HitStartButtons(&Page(), 200, inBox), CWarnSym::kUseStart);
}

TEST_F(NoticeBoxTest, TheBoxHoldsTheWarnedAirspaceUntilAnotherNoticeReplacesIt) {
  bool gone = false;
  CTracked* airspace = new CTracked(gone);
  box->SetAirspace(0, airspace);
  airspace->Release();  // what a data reload does to the database's reference
  EXPECT_FALSE(gone);
  // The one reference left is the box's own, taken in SetAirspace.
  EXPECT_EQ(box->GetAirspace()->GetRefCount(), 1);
  box->SetAirspace(-1, nullptr);
  EXPECT_TRUE(gone);
}

TEST_F(NoticeBoxTest, TheBoxColourAndTheInkFollowThePriority) {
  // The values sit at the edges of the steps: white below 100, orange up to 199, red from 200. A
  // COLORREF keeps red in its lowest byte, so 0x0000FF is red.
  const struct {
    int priority;
    plat::COLORREF fill;
  } cases[] = {{0, 0xFFFFFF}, {99, 0xFFFFFF}, {150, 0x7FC0FF}, {199, 0x7FC0FF}, {200, 0x0000FF}, {250, 0x0000FF}};
  for (const auto& c : cases) {
    box->SetColor(WarnBoxColour(c.priority));
    box->SetTitle(L"Airspace", 100);
    box->SetText(L"", 100);
    CCanvas canvas(240, 320);
    // The green ground appears in none of the expected colours, so a pixel the box failed to paint
    // can't pass for its fill or frame.
    canvas.FillRect({0, 0, 240, 320}, 0x00FF00);
    box->Draw(&canvas, &Page(), false);
    EXPECT_TRUE(NearColour(PixelAt(canvas, 5, box->rect.top + 3), c.fill)) << c.priority;
    EXPECT_EQ(PixelAt(canvas, 0, box->rect.top + 3), 0u) << c.priority;  // the double frame
    EXPECT_EQ(PixelAt(canvas, 1, box->rect.top + 3), 0u) << c.priority;
  }
}

TEST_F(NoticeBoxTest, ATitleWithoutTextMakesTheBoxTheTitlesHeightPlusFour) {
  box->SetTitle(L"Airspace", 100);
  box->SetText(L"", 100);
  CCanvas canvas(240, 320);
  // Draw fits the box's height to its texts, so each change below is drawn before rect is read.
  box->Draw(&canvas, &Page(), false);
  const int32_t titleOnly = box->rect.bottom - box->rect.top;
  box->SetFinishButton(true);
  box->Draw(&canvas, &Page(), false);
  EXPECT_EQ(box->rect.bottom - box->rect.top, titleOnly + box->rowHeight);
  box->SetText(L"H.dist.:1.2km, V.dist.:300m", 100);
  box->Draw(&canvas, &Page(), false);
  EXPECT_GT(box->rect.bottom - box->rect.top, titleOnly + box->rowHeight);
  box->SetTitle(L"", 100);
  box->SetText(L"", 100);
  box->SetFinishButton(false);
  box->Draw(&canvas, &Page(), false);
  // With no title, text or row, only the fixed four pixels remain.
  EXPECT_EQ(box->rect.bottom - box->rect.top, 4);
  EXPECT_GT(titleOnly, 4);
}

// The warning state behind the three airspace buttons.
class CRecordedActions : public IAirspaceActions {
 public:
  bool IsSilenced(CItfBase*) override { return silenced; }
  // Each call is added as text, such as "pause 4 420;", so one comparison checks the method, its
  // arguments and the number of calls.
  void Pause(int index, CItfBase* airspace, int64_t seconds) override {
    calls += L"pause " + std::to_wstring(index) + L" " + std::to_wstring(seconds) + L";";
    last = airspace;
  }
  // Returns true only for the call that mutes; silenced then stays set, so a second call counts as
  // acknowledging.
  bool MuteOrAcknowledge(int index, CItfBase* airspace) override {
    calls += L"mute " + std::to_wstring(index) + L";";
    last = airspace;
    const bool muted = !silenced;
    silenced = true;
    return muted;
  }
  // The added reference is for the caller to release; without it the count would drop too far and
  // the airspace would be gone before the test's own Release().
  CItfBase* Find(int, CItfBase* airspace) override {
    ItfSafeAddRef(airspace);
    return airspace;
  }
  bool silenced = false;
  std::wstring calls;
  CItfBase* last = nullptr;
};

TEST_F(NoticeBoxTest, TheAirspaceButtonsActOnTheWarnedAirspaceAndCloseItsNotices) {
  CRecordedActions actions;
  SetAirspaceActions(&actions);
  bool gone = false;
  CTracked* airspace = new CTracked(gone);
  // The order matters for the two 1295 rows, since the first leaves the airspace silenced for the
  // second. 1326 is the finish button's command, which is not handled here and so changes nothing.
  const struct {
    int32_t command;
    const wchar_t* call;
    bool noticesStay;
  } cases[] = {{1176, L"pause 4 2147483646;", false},
               {1179, L"pause 4 420;", false},
               {1295, L"mute 4;", true},    // muted: the warning stays on the screen
               {1295, L"mute 4;", false},   // already muted: acknowledged
               {1326, L"", true}};
  for (const auto& c : cases) {
    queue.RemoveAll();
    actions.calls.clear();
    queue.Post(new CNotifyMsg(5, 200, 5000, L"CTR", L"", 100, 100, 4, airspace));
    FillNoticeBox(queue, *box);
    // The 7 is the pause in minutes, which reaches the recorder as 7 x 60 = 420 seconds.
    const bool handled = RunAirspaceButton(c.command, *box, &queue, 7);
    EXPECT_EQ(handled, c.command != 1326);
    EXPECT_EQ(actions.calls, c.call) << c.command;
    EXPECT_EQ(queue.GetCount() == 1, c.noticesStay) << c.command;
    if (handled) EXPECT_EQ(actions.last, airspace);
  }
  SetAirspaceActions(nullptr);
  // The last case leaves its notice in the queue, so queue and box must both let the airspace go
  // before the final Release() can end it.
  queue.RemoveAll();
  box->SetAirspace(-1, nullptr);
  airspace->Release();
  EXPECT_TRUE(gone);
}

}  // namespace
