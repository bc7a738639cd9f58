/*
 * Passes the pieces of a flight file's declaration on to one task, whose own parsers read the
 * text. A point has to be added before its zone lines, because ParseZone looks it up by index and
 * drops a line that finds none. EndOfData belongs last, since it refreshes what is derived from
 * the task as a whole.
 */
#include "igc/TaskIgcLink.h"

#include "waypoints/tasks/NamedTask.h"

void CTaskIgcLink::LockTask() { m_task.LockArray(); }
void CTaskIgcLink::UnlockTask() { m_task.UnlockArray(); }
void CTaskIgcLink::ClearTask() { m_task.Clear(); }

void CTaskIgcLink::ParseDeclarationHeader(const std::wstring& line, CUnitConverter& units) {
  m_task.ParseIgcDeclHeader(line, units);
}

void CTaskIgcLink::SetTakeoffPoint(const std::wstring& line, CUnitConverter& units) {
  m_task.takeoff.ParseIgcC(line, units);
}

void CTaskIgcLink::SetLandingPoint(const std::wstring& line, CUnitConverter& units) {
  m_task.landing.ParseIgcC(line, units);
}

void CTaskIgcLink::AddTaskPoint(const std::wstring& line, CUnitConverter& units) {
  // Alloc's reference is held until the point has been parsed and handed to the task, then given
  // back by Release; the point must not be used after that.
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  point->ParseIgcC(line, units);
  m_task.AddPoint(point);
  point->Release();
}

int CTaskIgcLink::GetPointCount() { return m_task.GetCount(); }

void CTaskIgcLink::ParseZone(int index, const std::wstring& line, bool clearFirst, CUnitConverter& units) {
  CTaskRunPoint* point = m_task.GetPoint(index, ITF_LOCK_EXCLUSIVE);
  // No point at this index: the line is ignored, and there is nothing to unlock or release.
  if (!point) return;
  point->zone.ParseCup(clearFirst, line, units);
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  point->Release();
}

void CTaskIgcLink::ParseOptions(const std::wstring& line, bool clearFirst, CUnitConverter& units) {
  m_task.options.Parse(clearFirst, line, units);
}

void CTaskIgcLink::SetName(const std::wstring& name) { m_task.name = name; }

void CTaskIgcLink::ClearAlternativeStarts() { m_task.starts.RemoveAllStarts(); }

void CTaskIgcLink::AddAlternativeStart(const std::wstring& record, CUnitConverter& units) {
  CTaskRunPoint* start = CTaskRunPoint::Alloc();
  start->ParseIgcC(record, units);
  m_task.starts.Add(start);
  start->Release();
}

void CTaskIgcLink::EndOfData() {
  m_task.UpdateAreaFlag();
  m_task.ApplyAreaFlag();
  m_task.UpdateStatistics();
}
