#pragma once
// A database of synthetic airspaces, fixes placed in metres from them, the
// real notification queue and a frozen tick counter, for the warning pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/WarningClock.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "core/geo/Geodesy.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/InputSettings.h"
#include "input/clock/GpsClock.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace mvtest {

inline constexpr double kDeg = geo::kDegToRad;
// A day number at noon UTC (a Wednesday in 2026).
inline constexpr double kNoon = 46000.5;

struct SLimits {
  int lowerRef = airspace::kRefMsl;
  float lower = 1000.0f;
  int upperRef = airspace::kRefMsl;
  float upper = 2000.0f;
};

class WarningPassTest : public AirspaceRoot {
 protected:
  void SetUp() override {
    AirspaceRoot::SetUp();
    plat::FreezeTicks(true);
    context.queue = &queue;
  }
  void TearDown() override {
    ItfSafeRelease(airspaces);
    plat::FreezeTicks(false);
    ClearGpsClock();
    AirspaceRoot::TearDown();
  }

  // A square of side metres with its south-west corner at the position (degrees).
  CAirspaceItem* AddSquare(const std::wstring& name, double lonDeg, double latDeg, double side, SLimits limits = {},
                           int type = airspace::kTypeRestricted, int airspaceClass = 0) {
    auto* item = new CAirspaceItem();
    const double x = lonDeg * kDeg, y = latDeg * kDeg;
    const double dy = side / airspace::kEarthRadius, dx = dy / std::cos(y);
    const CGeoPoint ring[] = {{x, y}, {x + dx, y}, {x + dx, y + dy}, {x, y + dy}};
    item->SetPoints(ring, 4);
    item->name = name;
    item->type = type;
    item->airspaceClass = airspaceClass;
    item->lowerRef = limits.lowerRef;
    item->lower = limits.lower;
    item->upperRef = limits.upperRef;
    item->upper = limits.upper;
    item->inactive = 0;
    item->notamFilteredOut = item->notamHidden = 0;
    db->AddItem(item);
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    item->Release();
    return item;
  }

  // A flying fix east (metres) and north (metres) of a position, track in degrees.
  static CGpsFix FixAt(double lonDeg, double latDeg, double east, double north, double altitude,
                       double trackDeg = 0.0, double speed = 30.0, double time = kNoon) {
    CGpsFix fix;
    fix.quality = fix::k3D;
    fix.time = time;
    fix.latitude = latDeg * kDeg + north / airspace::kEarthRadius;
    fix.longitude = NormalizeAngleSigned(lonDeg * kDeg + east / airspace::kEarthRadius / std::cos(fix.latitude));
    fix.navigationAltitude = altitude;
    fix.gpsAltitude = altitude;
    fix.track = trackDeg * kDeg;
    fix.groundSpeed = speed;
    fix.flags = fix::kFlying;
    return fix;
  }

  // A new enumeration over the database (a new pass).
  CAirspaceEnum& Pass() {
    ItfSafeRelease(airspaces);
    airspaces = new CAirspaceEnum(db);
    return *airspaces;
  }

  // One whole pass for the fix, with the program clock at the fix's time.
  void Evaluate(const CGpsFix& fix) {
    SyncClockToFix(fix.time, plat::GetTickCount());
    if (!airspaces) Pass();
    ASSERT_EQ(EvaluateWarnings(*airspaces, fix, context), 1);
  }

  // The queued messages of a kind: priority and sounds of each.
  std::vector<const CNotifyMsg*> Messages(int kind) {
    std::vector<const CNotifyMsg*> out;
    for (const CNotifyMsg* m : queue.GetMessagesLocked())
      if (m->kind == kind) out.push_back(m);
    return out;
  }
  const CNotifyMsg* Warning() {
    auto found = Messages(airspace::kWarningNoticeKind);
    return found.empty() ? nullptr : found.front();
  }

  CNotifyQueue queue;
  CWarningContext context;
  CAirspaceEnum* airspaces = nullptr;
};

}  // namespace mvtest
