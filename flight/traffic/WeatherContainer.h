#pragma once
// Weather stations a traffic network may report: wind and gust at a place,
// kept while their report is at most 12 minutes older than the newest fix.
// No input of the program reports stations yet, so the container stays empty.
#include <atomic>
#include <string>
#include <string_view>

#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"
#include "core/objects/ItfContainer.h"

class CGpsFix;

class CWeatherInfo : public CItfBase, public CPoolObject<CWeatherInfo> {
 public:
  static constexpr double kUnset = -16384.0;
  const wchar_t* GetClassName() const override { return L"CWeatherInfo"; }

  std::wstring stationId;
  double reportTime = kUnset;  // days
  double latitude = kUnset;
  double longitude = kUnset;
  double windDirection = kUnset;  // radians
  double windSpeed = kUnset;      // m/s
  double gust = kUnset;
  bool speedAtLeast = false;  // shown with ">"
  bool gustAtLeast = false;
};

class CWeatherContainer : public CItfContainer {
 public:
  static constexpr double kMaxAgeSecs = 720.0;
  const wchar_t* GetClassName() const override { return L"CWeatherContainer"; }

  // Per fix ("Target" thread): the newest time; stations too old or from the future go.
  void Update(const CGpsFix& fix);
  // The station (case-insensitive id), referenced and exclusively locked, its
  // report time set to the newest fix's; with create a new one. Null before the first fix.
  CWeatherInfo* FindOrCreate(std::wstring_view id, bool create);

 private:
  std::atomic<double> m_fixTime{CWeatherInfo::kUnset};
};

CWeatherContainer& GetWeatherContainer();
