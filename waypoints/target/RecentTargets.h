#pragma once
// The ten navigation targets the pilot chose last, one list for points
// (waypoints, task points, positions given by code) and one for traffic, for
// a quick choice again. Used on the UI thread only; no lock of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "waypoints/point/TargetPoint.h"

class CTargetDataBase;

class CRecentTarget : public CTargetPoint {
 public:
  static constexpr double kUnset = -16384.0;

  // An unlocked entry with one reference, made from a target.
  static CRecentTarget* Make(const CTargetDataBase& target, uint32_t stamp);
  ~CRecentTarget() override;
  void FillTarget(CTargetDataBase* target) override;
  // The code when "WpByCode" is on and the code is not empty, else the name.
  const std::wstring& GetDisplayName() const;
  bool SamePlace(const CTargetDataBase& target) const;

  int32_t kind = 0;
  CItfBase* source = nullptr;
  uint32_t stamp = 0;
  std::wstring name;
  std::wstring code;
  std::wstring description;
  double latitude = kUnset;
  double longitude = kUnset;
  double elevation = kUnset;
};

class CRecentTargets {
 public:
  static constexpr int32_t kCapacity = 10;
  // Targets chosen within this of each other replace each other (ms).
  static constexpr uint32_t kReplaceAge = 10000;

  CRecentTargets() = default;
  ~CRecentTargets();
  CRecentTargets(const CRecentTargets&) = delete;
  CRecentTargets& operator=(const CRecentTargets&) = delete;

  void Add(const CTargetDataBase& target);
  // A target chosen in an earlier run (the profile's): the oldest entry, never
  // replaced as one chosen just now; nothing when the list holds its place or is full.
  void AddEarlier(const CTargetDataBase& target);
  // Drops traffic entries whose traffic target no longer exists.
  void PurgeLostTraffic();
  void RemoveAll();
  int32_t GetCount() const { return m_count; }
  // 0 the oldest; null outside the list. The list keeps its reference.
  CRecentTarget* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? m_entries[index] : nullptr; }

 private:
  void RemoveAt(int32_t index);

  CRecentTarget* m_entries[kCapacity] = {};
  int32_t m_count = 0;
};

CRecentTargets& GetRecentPoints();
CRecentTargets& GetRecentTraffic();

// The codes of the traffic targets there are now; registered by the traffic
// module. Without it traffic entries are kept.
using TrafficCodesSource = std::vector<std::wstring> (*)();
void SetTrafficCodesSource(TrafficCodesSource source);
