#include "waypoints/tasks/ProfileTaskStore.h"

#include <algorithm>

#include "config/settings/SettingsGroups.h"
#include "core/settings/ProfileArchive.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

namespace {

constexpr const wchar_t* kSection = L"Task";
constexpr int32_t kNoSpeedStyle = 3;

std::wstring Key(const wchar_t* base, int index) { return base + std::to_wstring(index); }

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
  a.DeleteEntry(kSection, nullptr);
  m_task.UpdateAreaFlag();
  CUnitConverter& units = TaskUnits();
  std::wstring text;
  a.SetString(kSection, L"Options", m_task.options.Format(text, nullptr, units, L"Options").c_str());
  a.SetString(kSection, L"TakeoffPoint", m_task.takeoff.FormatText(text, units, true).c_str());
  a.SetString(kSection, L"LandingPoint", m_task.landing.FormatText(text, units, true).c_str());
  const int32_t count = m_task.GetCount();
  a.SetInt(kSection, L"NumPoints", count);
  for (int32_t i = 0; i < count; ++i) {
    const std::wstring key = Key(L"Point", i);
    CTaskRunPoint* point = m_task.GetPoint(i, ITF_LOCK_SHARED);
    text.clear();
    if (point) point->FormatText(text, units, false);
    a.SetString(kSection, key.c_str(), text.c_str());
    if (!point) continue;
    if (!point->zone.defaultZone)
      a.SetString(kSection, (key + L"Oz").c_str(), point->zone.FormatCup(nullptr, i, units, L"OZ").c_str());
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
  const int32_t starts = m_task.starts.GetCount();
  a.SetInt(kSection, L"NumStarts", starts);
  for (int32_t i = 0; i < starts; ++i) {
    CTaskRunPoint* start = m_task.starts.GetStart(i, ITF_LOCK_SHARED);
    text.clear();
    if (start) {
      start->FormatText(text, units, true);
      start->Unlock(ITF_LOCK_SHARED);
      start->Release();
    }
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
