#include "waypoints/tasks/ProfileTaskStore.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "config/settings/SettingsGroups.h"
#include "core/settings/ProfileArchive.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

namespace {

constexpr const wchar_t* kSection = L"Task";
constexpr int32_t kNoSpeedStyle = 3;

std::wstring Key(const wchar_t* base, int index) { return base + std::to_wstring(index); }

// Points held with a shared lock until the save is written. A point the
// Reader's step holds is free again within one step: each is tried a second
// time before the save gives up.
class CHeldPoints {
 public:
  static constexpr int kAttempts = 2;
  ~CHeldPoints() {
    for (CTaskRunPoint* point : m_points) {
      point->Unlock(ITF_LOCK_SHARED);
      point->Release();
    }
  }
  bool Take(int32_t count, const std::function<CTaskRunPoint*(int32_t, uint32_t)>& get) {
    for (int32_t i = 0; i < count; ++i) {
      CTaskRunPoint* point = nullptr;
      for (int attempt = 0; attempt < kAttempts && !point; ++attempt) point = get(i, CTaskBase::kPointTimeout);
      if (!point) return false;
      m_points.push_back(point);
    }
    return true;
  }
  int32_t Count() const { return static_cast<int32_t>(m_points.size()); }
  const CTaskRunPoint& operator[](int32_t i) const { return *m_points[static_cast<size_t>(i)]; }

 private:
  std::vector<CTaskRunPoint*> m_points;
};

std::wstring Get(CProfileArchive& a, const std::wstring& key) {
  std::wstring out;
  return a.GetString(out, kSection, key.c_str(), L"");
}

// A point read from its text (and zone text); null when it has no position.
CTaskRunPoint* ReadPoint(CProfileArchive& a, const std::wstring& key, bool withZone) {
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  point->ParseText(Get(a, key), TaskUnits());
  const std::wstring zone = withZone ? Get(a, key + L"Oz") : L"";
  if (!zone.empty()) {
    const int32_t speedStyle = point->zone.speedStyle;
    point->zone.ParseCup(false, zone, TaskUnits());
    if (point->zone.speedStyle == kNoSpeedStyle) point->zone.speedStyle = speedStyle;
  }
  if (point->latitude != COzPoint::kUnset && point->longitude != COzPoint::kUnset) return point;
  point->Release();
  return nullptr;
}

int Count(CProfileArchive& a, const wchar_t* key) { return std::clamp(a.GetInt(kSection, key, 0), 0, CProfileTaskStore::kMaxPoints); }

}  // namespace

void CProfileTaskStore::LoadTask(CProfileArchive& a) {
  const int points = Count(a, L"NumPoints");
  if (points == 0) return;
  m_task.ClearPoints();
  m_task.options.Parse(true, Get(a, L"Options"), TaskUnits());
  m_task.takeoff.ParseText(Get(a, L"TakeoffPoint"), TaskUnits());
  m_task.landing.ParseText(Get(a, L"LandingPoint"), TaskUnits());
  for (int i = 0; i < points; ++i) {
    if (CTaskRunPoint* point = ReadPoint(a, Key(L"Point", i), true)) {
      m_task.AddPoint(point);
      point->Release();
    }
  }
  const int starts = Count(a, L"NumStarts");
  for (int i = 0; i < starts; ++i) {
    if (CTaskRunPoint* start = ReadPoint(a, Key(L"Start", i), false)) {
      m_task.starts.Add(start);
      start->Release();
    }
  }
  m_task.ApplyAreaFlag();
  m_task.UpdateStatistics();
}

void CProfileTaskStore::SaveTask(CProfileArchive& a) {
  // The Reader steps the task under this lock; a save in flight waits for the step.
  auto navigator = m_task.LockNavigator();
  // Before the points are held: it takes each point for itself.
  m_task.UpdateAreaFlag();
  // Every point is held before the section is touched: a point that stays
  // locked leaves the section as the last save wrote it, never empty.
  CHeldPoints points, starts;
  if (!points.Take(m_task.GetCount(), [&](int32_t i, uint32_t ms) { return m_task.GetPoint(i, ITF_LOCK_SHARED, ms); }) ||
      !starts.Take(m_task.starts.GetCount(),
                   [&](int32_t i, uint32_t ms) { return m_task.starts.GetStart(i, ITF_LOCK_SHARED, ms); }))
    return;
  a.DeleteEntry(kSection, nullptr);
  CUnitConverter& units = TaskUnits();
  std::wstring text;
  a.SetString(kSection, L"Options", m_task.options.Format(text, nullptr, units, L"Options").c_str());
  a.SetString(kSection, L"TakeoffPoint", m_task.takeoff.FormatText(text, units, true).c_str());
  a.SetString(kSection, L"LandingPoint", m_task.landing.FormatText(text, units, true).c_str());
  a.SetInt(kSection, L"NumPoints", points.Count());
  for (int32_t i = 0; i < points.Count(); ++i) {
    const std::wstring key = Key(L"Point", i);
    const CTaskRunPoint& point = points[i];
    text.clear();
    point.FormatText(text, units, false);
    a.SetString(kSection, key.c_str(), text.c_str());
    if (!point.zone.defaultZone)
      a.SetString(kSection, (key + L"Oz").c_str(), point.zone.FormatCup(nullptr, i, units, L"OZ").c_str());
  }
  a.SetInt(kSection, L"NumStarts", starts.Count());
  for (int32_t i = 0; i < starts.Count(); ++i) {
    text.clear();
    starts[i].FormatText(text, units, true);
    a.SetString(kSection, Key(L"Start", i).c_str(), text.c_str());
  }
}

std::wstring CProfileTaskStore::FormatZone(const CZoneDefaults& defaults, int index) {
  COzTrack zone;
  ZoneFromDefaults(defaults, zone);
  return zone.FormatCup(nullptr, index, TaskUnits(), L"OZ");
}

bool CProfileTaskStore::ParseZone(CZoneDefaults& defaults, const std::wstring& text) {
  COzTrack zone;
  const bool ok = zone.ParseCup(true, text, TaskUnits());
  DefaultsFromZone(zone, defaults);
  return ok;
}
