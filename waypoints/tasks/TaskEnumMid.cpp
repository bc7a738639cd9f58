/*
 * Works out a task's figures from a snapshot of its points and writes them back to the points and
 * the task. Each run first collects the points into a CLockedTaskPoints, which keeps the locks it
 * got until it goes out of scope, and passes that set to the functions of task_steps. Classify
 * does the whole chain on one set of locks: types, zones, legs, nominal copies, triangle test,
 * then text and area, with later steps reading what earlier ones left.
 */
#include "waypoints/tasks/TaskEnumMid.h"

#include "core/locale/Localization.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskSteps.h"
#include "waypoints/tasks/TaskUnits.h"

namespace {

constexpr uint32_t kTaskEnumMidPointTimeout = 1000;

std::wstring TaskEnumMidText(int32_t id, const wchar_t* english) {
  std::wstring out;
  Translate(out, id, english);
  return out;
}

std::wstring Distance(double metres) {
  std::wstring out;
  TaskUnits().FormatDistanceAuto(out, metres, true);
  return out;
}

// Reads p[0].legDistance as the distance from start to finish, where ComputeLegs leaves it, and
// the flags CheckTriangle sets, so both must have run before.
std::wstring TypeText(CLockedTaskPoints& p, const CNamedTask& task) {
  const int32_t count = p.Count();
  if (count == 2) return p[1].legDistance > 0 ? TaskEnumMidText(45110, L"Goal") : TaskEnumMidText(45109, L"Unknown task");
  if (count == 3) return p[0].legDistance > 0 ? TaskEnumMidText(45111, L"Broken Leg") : TaskEnumMidText(45112, L"Out&Return");
  std::wstring text = task.isFai        ? TaskEnumMidText(45113, L"FAItr.")
                      : task.isTriangle ? TaskEnumMidText(45114, L"Tri.")
                                        : TaskEnumMidText(45115, L"Polygon");
  if (count == 5 && (task.isFai || task.isTriangle)) text += L"(" + Distance(task.triangleDistance) + L")";
  return text;
}

// Twice the enclosed area with its sense of turning, in radians squared.
double SignedArea(CLockedTaskPoints& p) {
  double area = 0;
  const int32_t count = p.Count();
  for (int32_t i = 0; i < count; ++i) {
    // For the first point the index wraps to the last, which closes the outline. The corners
    // (0,0), (1,0), (1,1), (0,1) as longitude and latitude add up to 2, so counter-clockwise is
    // positive.
    const CTaskRunPoint& previous = p[(i + count - 1) % count];
    area += (p[i].latitude - previous.latitude) * (previous.longitude + p[i].longitude);
  }
  return area;
}

}  // namespace

// A null task is accepted; the steps that write results to the task then return at once.
CTaskEnumMid::CTaskEnumMid(CNamedTask* task) : CItfEnum(task), m_task(task), m_starts(task ? &task->starts : nullptr) {
  Unlock(ITF_LOCK_EXCLUSIVE);
  m_starts.Unlock(ITF_LOCK_EXCLUSIVE);
}

CTaskEnumMid::~CTaskEnumMid() = default;

CTaskRunPoint* CTaskEnumMid::GetPoint(int32_t index, int lockType, uint32_t timeout) {
  return static_cast<CTaskRunPoint*>(GetAt(index, lockType, timeout));
}

// A skipped point moves the later ones down: if the second of four is not had, Count() is 3 and
// p[1] is the third.
CLockedTaskPoints::CLockedTaskPoints(CTaskEnumMid& work) {
  const int32_t count = work.GetCount();
  m_points.reserve(count);
  for (int32_t i = 0; i < count; ++i)
    if (CTaskRunPoint* point = work.GetPoint(i, ITF_LOCK_EXCLUSIVE, kTaskEnumMidPointTimeout)) m_points.push_back(point);
}

CLockedTaskPoints::~CLockedTaskPoints() {
  for (CTaskRunPoint* point : m_points) {
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    point->Release();
  }
}

void CTaskEnumMid::PrepareZones() {
  CLockedTaskPoints points(*this);
  task_steps::PrepareZones(points, m_starts);
}

double CTaskEnumMid::ComputeLegs(bool adjustFinish) {
  if (!m_task) return 0;
  CLockedTaskPoints points(*this);
  return task_steps::ComputeLegs(points, *m_task, adjustFinish);
}

void CTaskEnumMid::CheckTriangle() {
  if (!m_task) return;
  CLockedTaskPoints points(*this);
  task_steps::CheckTriangle(points, *m_task);
}

void CTaskEnumMid::Classify() {
  if (!m_task) return;
  CNamedTask& task = *m_task;
  // Reset first, since a task of fewer than two points returns early with these values.
  task.typeText = TaskEnumMidText(45109, L"Unknown task");
  task.signedArea = task.taskDistance = task.zoneCentreDistance = task.triangleDistance = 0;
  task.isTriangle = task.isFai = 0;
  CLockedTaskPoints p(*this);
  const int32_t count = p.Count();
  if (count == 1) p[0].type = kTaskPointStart;
  if (count < 2) {
    task_steps::PrepareZones(p, m_starts);
    return;
  }
  for (int32_t i = 0; i < count; ++i)
    p[i].type = i == 0 ? kTaskPointStart : i == count - 1 ? kTaskPointFinish : kTaskPointTurn;
  for (int32_t s = 0; s < m_starts.GetCount(); ++s) {
    CTaskRunPoint* start = m_starts.GetStart(s, ITF_LOCK_EXCLUSIVE);
    if (!start) continue;
    start->type = kTaskPointStart;
    start->Unlock(ITF_LOCK_EXCLUSIVE);
    start->Release();
  }
  task_steps::PrepareZones(p, m_starts);
  task.taskDistance = task_steps::ComputeLegs(p, task, true);
  // CheckTriangle reads the nominal values, so the copy has to come before it; a later ComputeLegs
  // leaves them as they are.
  for (int32_t i = 0; i < count; ++i) {
    p[i].nominalCumulativeDistance = p[i].cumulativeDistance;
    p[i].nominalLegDistance = p[i].legDistance;
    p[i].nominalLegBearing = p[i].legBearing;
  }
  task_steps::CheckTriangle(p, task);
  task.typeText = Distance(task.taskDistance) + L"-" + TypeText(p, task);
  task.signedArea = SignedArea(p);
}
