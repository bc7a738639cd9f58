#pragma once
// Tasks for tests: points in degrees with default or given zones, the
// ellipsoid selected for the life of the fixture, live metric settings whose
// default zones the points take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/NamedTask.h"

namespace wptest {

struct Deg {
  double lat;
  double lon;
};

inline CTaskRunPoint* MakeTaskPoint(Deg at, const std::wstring& name = L"") {
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  point->name = name;
  point->latitude = at.lat * geo::kDegToRad;
  point->longitude = at.lon * geo::kDegToRad;
  return point;
}

// Appends a point and leaves the task its only owner; the point, for more setting up.
inline CTaskRunPoint* AddTaskPoint(CTaskBase& task, Deg at, const std::wstring& name = L"") {
  CTaskRunPoint* point = MakeTaskPoint(at, name);
  task.AddPoint(point);
  point->Release();
  return point;
}

// An explicit zone: style, R1 (m), A1 (degrees).
inline void SetZone(CTaskRunPoint& point, int32_t style, int32_t r1, double a1Deg, bool line = false) {
  point.zone.defaultZone = 0;
  point.zone.style = style;
  point.zone.r1 = r1;
  point.zone.a1 = a1Deg * geo::kDegToRad;
  point.zone.lineOnly = line;
}

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_method = GetDistCalcMethod();
    SetDistCalcMethod(geo::kDistMethodEllipsoid);
    SetDefaultZoneSource(&SettingsDefaultZone);  // as start-up does
  }
  void TearDown() override {
    SetDefaultZoneSource(nullptr);
    SetDistCalcMethod(m_method);
  }

  // The points of the task, for reading (the task keeps its references).
  static CTaskRunPoint& At(CTaskBase& task, int32_t i) {
    CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_NONE);
    point->Release();
    return *point;
  }

  CLiveSettings m_live;
  int32_t m_method = 0;
};

}  // namespace wptest
