#pragma once
// The vario: a scale of plus and minus 5 m/s with the current climb as a bar,
// the average climb of the recent flight as a red diamond with its value, and
// the newest thermal's average climb as a blue marker. Refreshed with every
// fast vario value.
#include "config/items/MapSym.h"
#include "core/style/PenBrush.h"

class CVarioSym : public CMapSym {
 public:
  static constexpr int32_t kId = 9;
  static constexpr double kUnset = -16384.0;

  CVarioSym();
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void WriteXml(CProfileArchive* archive, const wchar_t* section) const override;
  void CopyFrom(const CMapSym& other) override;

  double GetFactor() const { return m_factor; }
  void SetFactor(double factor) { m_factor = factor; }
  int32_t GetType() const { return m_type; }
  void SetType(int32_t type) { m_type = type; }
  bool GetLegend() const { return m_legend; }
  void SetLegend(bool legend) { m_legend = legend; }
  void SetValues(double current, double average, double thermal) {
    m_current = current;
    m_average = average;
    m_thermal = thermal;
  }
  double GetCurrent() const { return m_current; }
  double GetAverage() const { return m_average; }
  double GetThermal() const { return m_thermal; }
  bool IsLeftHalf() const { return m_leftHalf; }

  // The scale's width and offset from the zero line at a value (m/s).
  struct ScalePoint {
    int32_t width;
    int32_t offset;
  };
  ScalePoint ValueToScale(double value) const;

 private:
  struct Geometry;
  void DrawScale(CCanvas& canvas, const Geometry& g) const;
  void DrawBar(CCanvas& canvas, const Geometry& g) const;
  void DrawNumbers(CCanvas& canvas, const Geometry& g) const;
  void DrawMarkers(CCanvas& canvas, const CMapPage& page, const Geometry& g) const;

  double m_factor = 2.0;
  int32_t m_type = 0;
  bool m_legend = true;
  CPenBrush m_frameStyle;
  CPenBrush m_tickStyle;
  CPenBrush m_averageStyle;
  CPenBrush m_thermalStyle;
  double m_current = kUnset;
  double m_average = kUnset;
  double m_thermal = kUnset;
  int32_t m_charWidth = 0;
  int32_t m_charHeight = 0;
  int32_t m_barWidth = 0;
  int32_t m_scaleWidth = 0;
  bool m_leftHalf = true;
};

// The vertical speed unit's label: "100x" before a unit of feet per minute.
std::wstring VarioUnitText();
