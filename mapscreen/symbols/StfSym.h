#pragma once
// The speed-to-fly bar: a black reference bar with an indicator above or
// below it that grows with the polar's sink at the current speed against the
// MacCready setting.
#include "config/items/MapSym.h"

class CStfSym : public CMapSym {
 public:
  static constexpr int32_t kId = 17;
  CStfSym();
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void SetVisible(bool on) override;
  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void WriteXml(CProfileArchive* archive, const wchar_t* section) const override;
  void CopyFrom(const CMapSym& other) override;

  double GetFactor() const { return m_factor; }
  void SetFactor(double factor) { m_factor = factor; }
  // The settings page treats the bar as having no legend.
  bool GetLegend() const { return false; }
  void SetLegend(bool) {}
  double GetIndicator() const { return m_indicator; }
  void SetIndicator(double pixels) { m_indicator = pixels; }

 private:
  void Resize();

  double m_indicator = 0;
  double m_factor = 1.0;
  double m_sizeInUse = 1.0;
};

// The speed to fly at the current MacCready value of the settings' polar, m/s.
double GetSpeedToFly();
