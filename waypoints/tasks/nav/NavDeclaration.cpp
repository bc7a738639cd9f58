// The declaration of the active task: IGC C records with the program's task
// L records (zones, options, name, alternative starts).
#include "core/lists/StrList.h"
#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"

namespace {

constexpr const wchar_t* kEnd = L"\r\n";

// Zero, negative or unset dates leave all parts 0, which the header prints as zeros. The year is
// cut to two digits, so 2024 becomes 24.
void DateParts(double days, int& d, int& m, int& y) {
  d = m = y = 0;
  if (!(days > 0)) return;
  SplitDate(days, y, m, d);
  y %= 100;
}

std::wstring Header(const CTaskBase& task, int32_t count) {
  int dd = 0, dm = 0, dy = 0, fd = 0, fm = 0, fy = 0, h = 0, mi = 0, s = 0;
  DateParts(task.declarationTime, dd, dm, dy);
  if (task.declarationTime > 0) SplitTimeRounded(task.declarationTime, h, mi, s);
  DateParts(task.flightDate, fd, fm, fy);
  // The count includes start and finish, which the record does not count as turnpoints: five
  // points give 3.
  const int turnpoints = count > 2 ? count - 2 : 0;
  return FormattedText(L"C%02d%02d%02d%02d%02d%02d%02d%02d%02d%04d%02d", dd, dm, dy, h, mi, s, fd, fm, fy, 0,
                       turnpoints);
}

// Empties the list after copying, so the same list can take the next zone without repeating
// earlier lines.
void AddLines(std::wstring& out, CStrList& lines) {
  for (int i = 0; i < lines.GetSize(); ++i) out += lines.GetAt(i) + kEnd;
  lines.RemoveAll();
}

}  // namespace

// Returns an empty text for fewer than two points. Otherwise the order is header, takeoff, points
// and landing, followed by zones, options, name and alternative starts.
std::wstring CActiveTask::FormatDeclaration(CUnitConverter& units, const std::wstring& zoneKey,
                                            const std::wstring& optionsKey, const std::wstring& nameKey,
                                            const std::wstring& startKey, bool useZoneCentres, bool allZones) {
  std::wstring out;
  const int32_t count = GetCount();
  if (count < 2) return out;
  UpdateStatistics();
  std::wstring line;
  out += Header(*this, count) + kEnd;
  out += takeoff.FormatIgcC(line, units, false, false) + kEnd;
  // Zone lines are gathered apart and added after the landing, so the point records follow one
  // another without a break.
  std::wstring zones;
  CStrList lines;
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* p = GetPoint(i, ITF_LOCK_SHARED);
    if (!p) continue;
    // With the nearFinish option the finish is declared at its zone centre even when the other
    // points are not.
    const bool centre = useZoneCentres || (p->type == kTaskPointFinish && options.nearFinish);
    out += p->FormatIgcC(line, units, centre, false) + kEnd;
    if (allZones || !p->IsDefaultZone()) {
      // Zones are numbered from the first turnpoint: the start gets -1 and the point after it 0.
      p->zone.FormatCup(&lines, i - 1, units, zoneKey);
      AddLines(zones, lines);
    }
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
  }
  out += landing.FormatIgcC(line, units, useZoneCentres, false) + kEnd;
  out += zones;
  options.Format(line, &lines, units, optionsKey);
  AddLines(out, lines);
  if (!name.empty()) out += nameKey + L"," + name + kEnd;
  for (int32_t k = 0; k < starts.GetCount(); ++k) {
    CTaskRunPoint* start = starts.GetStart(k, ITF_LOCK_SHARED);
    if (!start) continue;
    start->FormatIgcC(line, units, false, false);
    // The first character of the record is dropped because the start key takes its place. The
    // check for an empty line is needed, as substr from 1 on an empty string throws.
    out += startKey + L"," + line.substr(line.empty() ? 0 : 1) + kEnd;
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  return out;
}
