// The task's notices to the view: the navigator's next point becomes the
// view's target; an index outside the task changes nothing.
#include <gtest/gtest.h>

#include "tests/airspace/support/map_scene.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

using mvtest::MapViewTest;

class TaskNotice : public MapViewTest {
 protected:
  void TearDown() override {
    GetActiveTask().Clear();
    MapViewTest::TearDown();
  }
};

TEST_F(TaskNotice, TheNextTaskPointBecomesTheTarget) {
  Open(240, 320);
  mvscene::BuildTask(GetActiveTask());
  view->OnFix(mvtest::FlyingFix(146.3, -36.0, 46000.1));
  mvtest::Pump();
  const struct {
    int32_t kind, index;
    const mvscene::Place* target;
  } cases[] = {{3, 1, &mvscene::kYerong}, {3, 9, &mvscene::kYerong}, {4, 2, &mvscene::kYerong},
               {3, 2, &mvscene::kJerildad}, {3, -1, &mvscene::kJerildad}};
  for (const auto& c : cases) {
    plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, static_cast<plat::WPARAM>(c.kind),
                      static_cast<plat::LPARAM>(c.index));
    EXPECT_DOUBLE_EQ(view->GetTarget().latitude, c.target->lat) << c.kind << " " << c.index;
    EXPECT_DOUBLE_EQ(view->GetTarget().longitude, c.target->lon) << c.kind << " " << c.index;
  }
  EXPECT_GT(view->GetTarget().distance, 0) << "worked out from the fix at once";
}

}  // namespace
