// A tap on the map over an airspace of the program's database: the cursor
// info command carries the airspace bit and the view holds the airspaces
// that contain the tapped place.
#include <gtest/gtest.h>

#include <algorithm>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/draw/TapAirspaces.h"
#include "airspace/item/AirspaceItem.h"
#include "core/objects/ItfEnum.h"
#include "mapscreen/view/AirspaceLayer.h"
#include "tests/airspace/support/map_scene.h"
#include "tests/mapscreen/support/map_input.h"

namespace {

constexpr int32_t kCursorInfo = 30112;
constexpr int32_t kAirspaceBit = 2;
constexpr double kTapAirspacesDeg = 3.14159265358979323846 / 180;

class TapAirspaces : public mvtest::MapInputTest {
 protected:
  void SetUp() override {
    MapInputTest::SetUp();
    // A restricted square 6 km wide round 146.3 E 36.0 S.
    mvscene::AddRestricted(GetAirspaceDatabase(), 146.3 * kTapAirspacesDeg, -36.0 * kTapAirspacesDeg, 6000);
    SetTapAirspacesSource(&CreateTapAirspaces);
  }
  void TearDown() override {
    SetTapAirspacesSource(nullptr);
    MapInputTest::TearDown();
    GetAirspaceDatabase().Clear();
  }
  // The mask of the cursor info command the tap gave the frame; 0: none.
  int32_t CursorInfoMask() const {
    for (const auto& [command, parameter] : FrameCommands())
      if (command == kCursorInfo) return parameter;
    return 0;
  }
  plat::POINT Aircraft() const {
    int32_t x = 0, y = 0;
    view->GetProjection().WorldToScreen(view->GetCurrentFix().longitude, view->GetCurrentFix().latitude, &x, &y);
    return {x, y};
  }
};

TEST_F(TapAirspaces, ATapInsideAnAirspaceListsItAndATapBesideItDoesNot) {
  Open(240, 320);
  ShowOnly({});
  Page().showWp = false;
  Page().screenDist = 20000;  // 6 km: 72 pixels across
  Fly(146.3, -36.0);
  const plat::POINT inside = Aircraft();
  Play({inside, inside});
  EXPECT_TRUE(CursorInfoMask() & kAirspaceBit);
  CItfEnum* under = view->GetTapAirspaces();
  ASSERT_NE(under, nullptr);
  ASSERT_EQ(under->GetCount(), 1);
  auto* item = static_cast<CAirspaceItem*>(under->GetAt(0, ITF_LOCK_SHARED, 100));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name, L"R 1");
  item->Unlock(ITF_LOCK_SHARED);
  item->Release();

  // 50 pixels (some 4 km) east: outside the square, within its box's reach of nothing.
  heard.clear();
  Play({{inside.x + 50, inside.y}, {inside.x + 50, inside.y}});
  EXPECT_FALSE(CursorInfoMask() & kAirspaceBit);
  EXPECT_EQ(view->GetTapAirspaces(), nullptr);

  // The page hides the airspaces: the tap does not look for them.
  heard.clear();
  Page().showAirspace = false;
  Play({inside, inside});
  EXPECT_FALSE(CursorInfoMask() & kAirspaceBit);
  EXPECT_EQ(view->GetTapAirspaces(), nullptr);
}

}  // namespace
