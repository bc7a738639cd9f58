/*
 * Presses the buttons of the notification box over warnings raised by a real pass and checks the
 * pause, mute and acknowledge state of the airspace. Warned places a square, evaluates a fix
 * beside it and fills the box from the queue; RunAirspaceButton then acts through the registered
 * CAirspaceButtons. An alarm hands the box the airspace itself, an approach warning just its
 * index, which has to be looked up in a pass.
 */
#include <gtest/gtest.h>

#include <memory>

#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/draw/WarningButtons.h"
#include "airspace/warning/WarningStep.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/NoticeBox.h"
#include "tests/airspace/support/warning_fixture.h"

namespace {

constexpr double kSide = 10000.0;

// The notification box over real warnings: what its three buttons do to the
// warned airspace's state.
class WarningButtons : public mvtest::WarningPassTest {
 protected:
  void SetUp() override {
    WarningPassTest::SetUp();
    buttons = std::make_unique<CAirspaceButtons>(*db, nullptr);
    SetAirspaceActions(buttons.get());
  }
  // The registration goes first, because it points at buttons, which dies with the test. Box and
  // queue are emptied before the base class takes down the pass and the database.
  void TearDown() override {
    SetAirspaceActions(nullptr);
    box.SetAirspace(-1, nullptr);
    queue.RemoveAll();
    WarningPassTest::TearDown();
  }
  // An alarm (the airspace attached) or an approach warning (by index only).
  CAirspaceItem* Warned(bool alarm) {
    CAirspaceItem* item = AddSquare(L"R1", 146, -36, kSide);
    // The fix lies 400 m west of the square, halfway up its side and between its limits. Track 90
    // leads in and raises an alarm; track 0 runs along the edge and raises an approach warning.
    Evaluate(FixAt(146, -36, -400, 5000, 1500, alarm ? 90 : 0));
    EXPECT_NE(Warning(), nullptr);
    FillNoticeBox(queue, box);
    EXPECT_EQ(box.GetAirspace() != nullptr, alarm);
    EXPECT_EQ(box.GetAirspaceIndex(), 0);
    return item;
  }

  std::unique_ptr<CAirspaceButtons> buttons;
  CWarnSym box;
};

TEST_F(WarningButtons, PausesAndMuteChangeTheWarnedAirspace) {
  const struct {
    bool alarm;
    int32_t command;
    bool paused, silenced, acknowledged, noticeStays;
  } cases[] = {
      {true, 1176, true, false, false, false},
      {true, 1179, true, false, false, false},
      {true, 1295, false, true, false, true},
  };
  for (const auto& c : cases) {
    db->Clear();
    ItfSafeRelease(airspaces);
    airspaces = nullptr;  // a new pass over the new item
    queue.RemoveAll();
    CAirspaceItem* item = Warned(c.alarm);
    // Both pause commands take the notice off the queue, while muting leaves it there.
    ASSERT_TRUE(RunAirspaceButton(c.command, box, &queue, 5));
    EXPECT_EQ(item->warningPause > 0, c.paused) << c.command;
    EXPECT_EQ(item->silenced != 0, c.silenced) << c.command;
    EXPECT_EQ(item->acknowledged != 0, c.acknowledged) << c.command;
    EXPECT_EQ(Warning() != nullptr, c.noticeStays) << c.command;
  }
}

TEST_F(WarningButtons, TheMinutesPauseLastsTheConfiguredMinutes) {
  CAirspaceItem* item = Warned(true);
  RunAirspaceButton(1179, box, &queue, 7);
  // The difference is exact because the fixture freezes the tick counter.
  EXPECT_EQ(item->warningPause - airspace::ProgramSeconds(), 7 * 60);
}

TEST_F(WarningButtons, MuteTwiceAcknowledges) {
  CAirspaceItem* item = Warned(true);
  RunAirspaceButton(1295, box, &queue, 5);
  EXPECT_TRUE(buttons->IsSilenced(item));
  RunAirspaceButton(1295, box, &queue, 5);
  EXPECT_TRUE(item->acknowledged);
}

TEST_F(WarningButtons, AnApproachWarningIsFoundByItsIndexInThePass) {
  CAirspaceWarningStep pass(*db);
  CAirspaceButtons byIndex(*db, &pass);
  SetAirspaceActions(&byIndex);
  CAirspaceItem* item = Warned(false);
  // Before the pass has an enumeration nothing is found.
  RunAirspaceButton(1295, box, &queue, 5);
  EXPECT_FALSE(item->acknowledged);
  pass.OnFix(FixAt(146, -36, -400, 5000, 1500, 0));
  pass.Step(context);
  queue.RemoveAll();
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  FillNoticeBox(queue, box);
  RunAirspaceButton(1295, box, &queue, 5);  // no airspace attached: acknowledged, not muted
  EXPECT_TRUE(item->acknowledged);
  EXPECT_FALSE(item->silenced);
  // byIndex and pass end with this test, so the registration returns to the fixture's object
  // first.
  SetAirspaceActions(buttons.get());
}

TEST_F(WarningButtons, AnAirspaceDroppedByAReloadIsLeftAlone) {
  CAirspaceItem* item = Warned(true);
  // This reference keeps the item alive after the database drops it, so the box still names a
  // valid object that is no longer in the database.
  item->AddRef();
  ItfSafeRelease(airspaces);
  airspaces = nullptr;
  db->Clear();  // the reload: the database lets its items go
  queue.RemoveAll();
  ASSERT_EQ(box.GetAirspace(), item);
  EXPECT_FALSE(buttons->IsSilenced(item));
  RunAirspaceButton(1176, box, &queue, 5);
  RunAirspaceButton(1295, box, &queue, 5);
  EXPECT_EQ(item->warningPause < 0 || item->warningPause == 0, true);
  EXPECT_FALSE(item->silenced);
  item->Release();
}

}  // namespace
