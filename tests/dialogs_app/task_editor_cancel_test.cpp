// Cancel in the task editor: the pilot is asked to save only about changes of
// his own, not about what the flight did to the active task meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/app/task/TaskCommand.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "tests/waypoints/support/task_builder.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

constexpr double kGate = 46000.5;  // a day with a gate at 12:00

class TaskEditorCancel : public mvtest::WaypointScreenTest {
 protected:
  // Two points and a gate in the active task, the edit task empty.
  static void ResetTasks() {
    GetEditTask().Clear();
    CActiveTask& active = GetActiveTask();
    active.Clear();
    wptest::AddTaskPoint(active, {-35.98, 146.35}, L"COR 14");
    wptest::AddTaskPoint(active, {-35.39, 147.06}, L"YERONG CREEK");
    active.options.firstGateTime = kGate;
    active.UpdateStatistics();
  }
  void TearDown() override {
    GetEditTask().Clear();
    GetActiveTask().Clear();
    WaypointScreenTest::TearDown();
  }
};

struct CancelCase {
  const char* what;
  std::function<void()> whileOpen;  // on the UI thread while the editor is up
  bool asked;
  double gateAfter;  // the active task's first gate after the No
};

TEST_F(TaskEditorCancel, OnlyThePilotsOwnChangesAreOfferedForSaving) {
  const CancelCase cases[] = {
      {"nothing changed", [] {}, false, kGate},
      // A new local day unsets the gate time of the flown task.
      {"the flight unsets the gate", [] { GetActiveTask().options.firstGateTime = -16384.0; }, false, -16384.0},
      {"the pilot moves the gate", [] { GetEditTask().options.firstGateTime = kGate + 0.01; }, true, kGate},
  };
  for (const CancelCase& c : cases) {
    ResetTasks();
    bool asked = false;
    {
      CTestDriver driver;
      driver.Then([&] {
        c.whileOpen();
        CTestDriver::Command(IDCANCEL);
      });
      // Runs only inside the question's loop.
      driver.Then([&] {
        asked = true;
        SendMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDNO, 0);
      });
      EXPECT_EQ(RunTaskEditor(CWnd::FromHandle(m_frame), true), IDCANCEL) << c.what;
    }
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(GetActiveTask().GetCount(), 2) << c.what;
    EXPECT_DOUBLE_EQ(GetActiveTask().options.firstGateTime, c.gateAfter) << c.what;
  }
}

}  // namespace
