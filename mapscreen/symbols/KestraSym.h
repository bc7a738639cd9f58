#pragma once
// The traffic symbols: one outline per traffic aircraft type, filled by the
// target's height against the own aircraft, drawn as the outline or as a dot.
// Not page items: the traffic drawing, the radar and the lists own them.
#include <array>
#include <memory>

#include "mapscreen/symbols/DirectionSyms.h"

class CPenBrush;
class CRp;

class CKestraSym : public CAirplaneSym {
 public:
  explicit CKestraSym(int32_t aircraftType);
  // A traffic symbol is never shown as a page item.
  void SetVisible(bool) override { visible = 0; }
  void Update(const CGpsFix*, const CFastValue*, const CTargetDataBase*, double) override {}
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  void SelectOutlinePen(CCanvas& canvas) override;
  // The outline in the chosen fill (black without one), turned by angle when
  // the type turns with its track.
  virtual void DrawTraffic(CCanvas* canvas, CMapPage* page, uint8_t alpha, double angle);
  // A target at the symbol's place: its outline, or a dot.
  void DrawTarget(CCanvas* canvas, CMapPage* page, double ownAltitude, const CRp* target, bool asSymbol,
                  uint8_t alpha, double angle);
  int32_t GetAircraftType() const { return m_type; }
  bool Rotates() const { return m_rotates; }

 private:
  CPenBrush* m_fill = nullptr;  // while a target is drawn
  int32_t m_type;
  bool m_rotates = false;
};

// The settings' style for a target: inside (within 100 m), below or above the
// own altitude, its pen made to stand out from its fill; null for no target,
// a ground type or no own altitude.
CPenBrush* TrafficFillStyle(const CRp* target, double ownAltitude);
// 0.299 red + 0.587 green + 0.114 blue of a COLORREF, rounded.
int32_t Luminance(plat::COLORREF colour);

class CKestraSymSet {
 public:
  static constexpr int32_t kCount = 18;
  CKestraSymSet();
  ~CKestraSymSet();
  CKestraSymSet(const CKestraSymSet&) = delete;
  CKestraSymSet& operator=(const CKestraSymSet&) = delete;
  void SetFactor(double factor);
  // The symbol of a traffic aircraft type (its low 8 bits); "Unknown" for
  // a type without one of its own.
  CKestraSym* GetForType(int32_t type) const;
  CKestraSym* GetAt(int32_t index) const { return m_syms[index]; }

 private:
  std::array<CKestraSym*, kCount> m_syms{};
};
