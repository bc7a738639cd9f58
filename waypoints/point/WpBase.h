#pragma once
// The one waypoint record of the system: name and other texts, style, position
// (radians), elevation and runway (metres, radians), the file it came from,
// its pictures and the marks the containers' users keep on it. Numbers
// without a value hold -16384. The runway and the pictures, which most points
// of a national file lack, live out of line: a waypoint fits the pool's
// 128-byte blocks. Readers take the object's shared lock, writers
// its exclusive one; the marks are atomic because every enumerator of the
// container sets its own bit without the item's lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "waypoints/point/TargetPoint.h"
#include "waypoints/point/WpNameFormat.h"
#include "waypoints/point/WpStyle.h"
#include "waypoints/point/WpTexts.h"

class CStrList;

enum WpMark : uint8_t {
  kMarkUpload = 1,  // travels with a route during an upload check
  kMarkInRect = 2,  // inside the last rectangle snapshot
  kMarkFilter = 4,  // accepted by the waypoint filter
};

class CWpBase : public CTargetPoint {
 public:
  static constexpr double kUnset = -16384.0;
  // Elevations and runway sizes a file may give, in metres: far beyond any
  // real one; readers refuse what lies outside (or is not finite).
  static constexpr double kMaxLength = 1e6;
  static bool IsLengthInRange(double metres) { return metres >= -kMaxLength && metres <= kMaxLength; }
  // Elevation and runway sizes outside that range become unknown.
  void UnsetLengthsOutOfRange();

  CWpBase();
  ~CWpBase() override;
  int32_t GetPointType() const override { return kPointWaypoint; }
  const wchar_t* GetClassName() const override { return L"CWpBase"; }
  virtual void Clear();
  // Every field but the file index (-1) and the marks (0); pictures deeply.
  void CopyFrom(const CWpBase& source);

  // Texts are decoded from their compact form on each call.
  std::wstring GetName() const { return m_texts.Get(CWpTexts::kName); }
  std::wstring GetCode() const { return m_texts.Get(CWpTexts::kCode); }
  std::wstring GetCountry() const { return m_texts.Get(CWpTexts::kCountry); }
  std::wstring GetFrequency() const { return m_texts.Get(CWpTexts::kFrequency); }
  // Line breaks are held as CR LF.
  std::wstring GetDescription() const { return m_texts.Get(CWpTexts::kDescription); }
  std::wstring GetUserData() const { return m_texts.Get(CWpTexts::kUserData); }
  void SetName(std::wstring_view text) { m_texts.Set(CWpTexts::kName, text); }
  void SetCode(std::wstring_view text) { m_texts.Set(CWpTexts::kCode, text); }
  void SetCountry(std::wstring_view text) { m_texts.Set(CWpTexts::kCountry, text); }
  void SetFrequency(std::wstring_view text) { m_texts.Set(CWpTexts::kFrequency, text); }
  void SetDescription(std::wstring_view text) { m_texts.Set(CWpTexts::kDescription, text); }
  void SetUserData(std::wstring_view text) { m_texts.Set(CWpTexts::kUserData, text); }
  // Every text at once, in CWpTexts field order (readers filling a new record).
  void SetTexts(const std::wstring_view (&texts)[CWpTexts::kFieldCount]) { m_texts.Assign(texts); }

  // The code when the "WpByCode" setting is on and the code is not empty, else the name.
  std::wstring GetDisplayName() const;
  // The name written to files and sent to devices, shaped by the format when given.
  std::wstring GetExportName(const CWpNameFormat* format) const;
  bool IsLandable() const { return IsLandableStyle(style); }
  bool IsAirfield() const { return IsAirfieldStyle(style); }
  bool HasPosition() const { return latitude != kUnset && longitude != kUnset; }
  // "--/--" without a direction, else the two runway numbers ("09/27").
  std::wstring GetRunwayText() const;

  // Direction in radians, length and width in metres; -16384 when not given.
  double GetRunwayDirection() const { return GetRare(kRunwayDirection); }
  double GetRunwayLength() const { return GetRare(kRunwayLength); }
  double GetRunwayWidth() const { return GetRare(kRunwayWidth); }
  void SetRunwayDirection(double radians) { SetRare(kRunwayDirection, radians); }
  void SetRunwayLength(double metres) { SetRare(kRunwayLength, metres); }
  void SetRunwayWidth(double metres) { SetRare(kRunwayWidth, metres); }

  // Sorted picture file names, none until set.
  const CStrList* GetPictures() const;
  // From a ';'-separated text, quote character '; blanks inside names are kept.
  void SetPictures(const std::wstring& text);

  uint8_t GetMarks() const { return m_marks.load(std::memory_order_relaxed); }
  void SetMarks(uint8_t mask) { m_marks.fetch_or(mask, std::memory_order_relaxed); }
  void ClearMarks(uint8_t mask) { m_marks.fetch_and(uint8_t(~mask), std::memory_order_relaxed); }
  bool HasMark(uint8_t mask) const { return (GetMarks() & mask) != 0; }

  // Heap bytes beyond the object itself (texts and pictures).
  size_t HeapBytes() const;

  int32_t style = kStyleUnknown;
  int32_t fileIndex = -1;
  double latitude = kUnset;
  double longitude = kUnset;
  double elevation = kUnset;

 private:
  enum RareField : int { kRunwayDirection, kRunwayLength, kRunwayWidth, kRareNumberCount };
  struct CRareFields;

  double GetRare(RareField field) const;
  void SetRare(RareField field, double value);
  CRareFields& Rare();
  void ClearBase();

  CWpTexts m_texts;
  std::unique_ptr<CRareFields> m_rare;
  std::atomic<uint8_t> m_marks{0};
};

// The "WpByCode" setting of the live settings (off without them), read
// without a lock.
bool GetWpByCode();
