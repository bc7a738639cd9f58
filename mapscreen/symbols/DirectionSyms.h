#pragma once
// The outline symbols that show a direction: the north marker, which turns
// against the map and announces the pan mode, and the own aircraft, turned
// to its heading or track.
#include "mapscreen/symbols/ShapeSym.h"

class COrientationSym : public CShapeSym {
 public:
  static constexpr int32_t kId = 12;
  COrientationSym(const std::wstring& name, CSymDef* def);
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  // Shown and answering touches in pan mode even when hidden.
  bool IsVisible(const CMapPage* page) const override;
  bool IsClickable(const CMapPage* page) const override;
};

class CAirplaneSym : public CShapeSym {
 public:
  static constexpr int32_t kId = 10;
  CAirplaneSym(const std::wstring& name, CSymDef* def);
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override { return (changes & 0x02) != 0; }
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void SetVisible(bool on) override;
  // The map view lets the aircraft blink through this.
  void SetDrawEnabled(bool on) { m_drawEnabled = on; }
  bool IsDrawEnabled() const { return m_drawEnabled; }

 protected:
  // The traffic symbol's own identity.
  CAirplaneSym(const std::wstring& name, int32_t id, CSymDef* def);

 private:
  bool m_drawEnabled = true;
};

// An angle brought into 0 .. 2 pi by one turn up when negative.
double PositiveAngle(double radians);
