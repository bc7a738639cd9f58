#pragma once
// A task with its name and the figures the task list, the map and the
// navboxes show: distances, the triangle tests and the type text, all
// recomputed by UpdateStatistics after every change.
#include <cstdint>
#include <string>

#include "waypoints/tasks/TaskBase.h"

class CRteBase;

class CNamedTask : public CTaskBase {
 public:
  void Clear() override;
  void ClearPoints() override;
  // Prepares the zones and classifies the task.
  void UpdateStatistics() override;
  // Also marks the zones that equal their configured default.
  void ApplyAreaFlag() override;

  // The task made from a stored route (its inner points; takeoff and landing stay cleared).
  void CopyRoute(CRteBase& route);
  // At least two points whose first and last zone centres lie within 100 m.
  bool IsClosed();
  int32_t CountAreaPoints();
  // The figures and texts of the statistics, copied from another task.
  void CopyStatistics(const CNamedTask& other);

  std::wstring name;
  std::wstring typeText;
  uint8_t isTriangle = 0;
  uint8_t isFai = 0;
  double triangleDistance = 0;  // m
  double taskDistance = 0;      // m
  double zoneCentreDistance = 0;  // m, between consecutive zone centres
  double signedArea = 0;        // rad^2

 private:
  void ClearStatistics();
};

// Within this, the first and last zone centres make a closed task.
inline constexpr double kClosedTaskDistance = 100.0;
