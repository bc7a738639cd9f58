#pragma once
// A screen item drawn from a symbol outline: the outline turned by an angle,
// sized by the definition's scale and the item's own factor, around the
// item's centre, filled with the brush the concrete symbol selects. The
// transformed points are kept until centre, outline, angle or factor change.
#include <cstdint>
#include <string>
#include <vector>

#include "config/items/MapSym.h"

class CSymDef;

class CShapeSym : public CMapSym {
 public:
  CShapeSym(const std::wstring& name, int32_t id, CSymDef* def);
  ~CShapeSym() override;
  CShapeSym(const CShapeSym&) = delete;
  CShapeSym& operator=(const CShapeSym&) = delete;

  int32_t GetKind() const override { return kOutline; }
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  bool NeedsLayout(uint32_t, CMapPage*, int32_t) override { return false; }
  void MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void ReadXml(CProfileArchive* archive, const wchar_t* section) override;
  void WriteXml(CProfileArchive* archive, const wchar_t* section) const override;
  void CopyFrom(const CMapSym& other) override;
  bool IsEqual(const CMapSym* other) const override;
  // White pen over a see-through box, black over an opaque one.
  virtual void SelectOutlinePen(CCanvas& canvas);

  // Keeps a reference to def (null: no outline) and drops the old one.
  void SetDef(CSymDef* def);
  // Not referenced: valid while the item holds it.
  CSymDef* GetDef() const { return m_def; }
  void SetFactor(double factor) { m_factor = factor; }
  double GetFactor() const { return m_factor; }
  void SetAngle(double radians) { m_angle = radians; }
  double GetAngle() const { return m_angle; }
  double GetBaseScale() const { return m_baseScale; }
  // Bounds of the transformed outline (right and bottom inclusive); empty
  // without an outline.
  plat::RECT GetOutlineBounds();
  // Half the drawn outline's size in pixels; 0 without an outline.
  int32_t GetOutlineRadius() const;
  const std::vector<plat::POINT>& GetScreenPoints() const { return m_points; }
  // Transforms done so far (the cache's test).
  int32_t GetTransformCount() const { return m_transforms; }

 protected:
  // Brings the screen points up to date; false without an outline.
  bool UpdateOutline();
  // The outline with the pen of SelectOutlinePen and the brush selected before.
  void DrawOutline(CCanvas& canvas);
  // A base scale of the symbol's own (the traffic types size their outline).
  void SetBaseScale(double scale) {
    m_baseScale = scale;
    m_cachedAngle = m_angle + 1.0;
  }

 private:
  double m_baseScale = 1.0;
  double m_factor = 1.0;
  double m_angle = 0.0;
  CSymDef* m_def = nullptr;
  double m_cachedFactor = 0.0;
  double m_cachedAngle = 1.0;
  CSymDef* m_cachedDef = nullptr;
  plat::POINT m_cachedCenter{0, 0};
  std::vector<plat::POINT> m_points;
  int32_t m_transforms = 0;
};
