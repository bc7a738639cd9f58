#pragma once
// The wind: an arrow pointing downwind with the wind's direction and speed
// written below it.
#include "mapscreen/symbols/ShapeSym.h"

class CWindSym : public CShapeSym {
 public:
  static constexpr int32_t kId = 13;
  CWindSym(const std::wstring& name, CSymDef* def);
  // The arrow turns around the middle of its square, above the text.
  void GetCenter(plat::POINT& out) const override;
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void CopyFrom(const CMapSym& other) override;

  void SetText(const std::wstring& text) { m_text = text; }
  const std::wstring& GetText() const { return m_text; }
  // No direction known: no arrow.
  bool HasArrow() const { return m_hasArrow; }

 private:
  std::wstring m_text;
  int32_t m_radius = 0;
  bool m_hasArrow = false;
};
