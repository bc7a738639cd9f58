/*
 * Turns a symbol definition's points into screen points and draws them as a polygon. SetDef sizes
 * the point table, UpdateOutline fills it when something changed, and Draw and GetOutlineBounds
 * call that before they read the table. The item holds one reference to its current definition and
 * another to the one last transformed.
 */
#include "mapscreen/symbols/ShapeSym.h"

#include <algorithm>
#include <cmath>

#include "config/symbols/SymDef.h"
#include "config/symbols/SymDefSet.h"
#include "core/style/ScreenScale.h"
#include "core/text/NumberText.h"
#include "mapscreen/symbols/SymbolEntry.h"
#include "render/canvas/Canvas.h"

namespace {

// Angles and factors closer than this count as unchanged. Adding 1.0 to the cached angle is
// therefore enough to force a new transform.
constexpr double kSame = 0.000001;

int32_t ShapeSymRound(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }

// Shared lock of a definition for one read of its points.
class DefReader {
 public:
  // The points never change once loaded: a lock that is not free (the
  // loader's, until it lets go) does not stop the read.
  explicit DefReader(CSymDef* def) : m_def(def), m_locked(def->Lock(ITF_LOCK_SHARED) != 0) {}
  ~DefReader() {
    // The read may have gone ahead without the lock, so it is given back only if it was obtained.
    if (m_locked) m_def->Unlock(ITF_LOCK_SHARED);
  }
  DefReader(const DefReader&) = delete;
  DefReader& operator=(const DefReader&) = delete;

 private:
  CSymDef* m_def;
  bool m_locked;
};

void ShapeSymHold(CSymDef* def) {
  if (def) def->AddRef();
}
void ShapeSymDrop(CSymDef*& def) {
  if (def) def->Release();
  def = nullptr;
}

}  // namespace

CShapeSym::CShapeSym(const std::wstring& name, int32_t id, CSymDef* def) : CMapSym(name, id) { SetDef(def); }

CShapeSym::~CShapeSym() {
  ShapeSymDrop(m_cachedDef);
  ShapeSymDrop(m_def);
}

void CShapeSym::SetDef(CSymDef* def) {
  // The old table goes before a new one of the new size is made.
  m_points.clear();
  m_points.shrink_to_fit();
  // The new reference is taken before the old one is dropped: when def is already the current
  // definition, the reverse order could free it in between.
  ShapeSymHold(def);
  ShapeSymDrop(m_def);
  m_def = def;
  m_baseScale = 1.0;
  if (m_def) {
    DefReader read(m_def);
    m_points.resize(static_cast<size_t>(std::max(m_def->GetPointCount(), 0)));
    // This replaces any scale set through SetBaseScale, so a symbol with its own scale has to set
    // it again after SetDef.
    m_baseScale = ScaleXf(m_def->GetFactor());
  }
  // The table was just rebuilt with empty points, so the next UpdateOutline must not trust its
  // cache, even for the same definition.
  m_cachedAngle = m_angle + 1.0;
}

bool CShapeSym::UpdateOutline() {
  if (!m_def) return false;
  plat::POINT centre{0, 0};
  GetCenter(centre);
  if (centre.x == m_cachedCenter.x && centre.y == m_cachedCenter.y && m_def == m_cachedDef &&
      std::fabs(m_angle - m_cachedAngle) < kSame && std::fabs(m_factor - m_cachedFactor) < kSame) {
    return true;
  }
  m_cachedFactor = m_factor;
  m_cachedAngle = m_angle;
  m_cachedCenter = centre;
  // The cache's own reference keeps the old definition alive, so a new one cannot turn up at the
  // same address and pass for unchanged.
  ShapeSymHold(m_def);
  ShapeSymDrop(m_cachedDef);
  m_cachedDef = m_def;
  const double k = m_factor * m_baseScale;
  const double s = k * std::sin(m_angle), c = k * std::cos(m_angle);
  DefReader read(m_def);
  const int16_t* xy = m_def->GetPoints();
  // The table was sized in SetDef; the smaller count keeps both arrays within bounds.
  const size_t count = std::min(m_points.size(), static_cast<size_t>(std::max(m_def->GetPointCount(), 0)));
  for (size_t i = 0; i < count; ++i) {
    const double x = xy[2 * i], y = xy[2 * i + 1];
    // The definition's y axis points up, the screen's down, and a positive angle turns clockwise.
    // With k = 1 and the centre at (100, 100), the point (0, 10) lands at (100, 90) for angle 0
    // and at (110, 100) for a quarter turn.
    m_points[i] = {ShapeSymRound(y * s + x * c + centre.x), ShapeSymRound(x * s - y * c + centre.y)};
  }
  ++m_transforms;
  return true;
}

void CShapeSym::SelectOutlinePen(CCanvas& canvas) { canvas.SelectStockObject(alpha != 0 ? 6 : 7); }

void CShapeSym::DrawOutline(CCanvas& canvas) {
  if (m_points.empty()) return;
  SelectOutlinePen(canvas);
  canvas.Polygon(m_points.data(), static_cast<int>(m_points.size()), false, false);
}

void CShapeSym::Draw(CCanvas* canvas, CMapPage* page, bool) {
  if (m_points.empty() || !UpdateOutline() || !canvas || !page) return;
  DrawOutline(*canvas);
}

void CShapeSym::MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) {
  CMapSym::MoveTo(x, y, width, height);
  m_cachedAngle = m_angle + 1.0;
}

plat::RECT CShapeSym::GetOutlineBounds() {
  plat::RECT box{0, 0, 0, 0};
  if (m_points.empty() || !UpdateOutline()) return box;
  box = {m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
  for (const plat::POINT& p : m_points) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

int32_t CShapeSym::GetOutlineRadius() const {
  if (!m_def) return 0;
  DefReader read(m_def);
  const int16_t* xy = m_def->GetPoints();
  int32_t radius = 0;
  // Runs over x and y alike, as they alternate in the array, and takes the largest distance from
  // the origin along either axis, before turning. A largest coordinate of 20 with factor 1.5 and
  // base scale 2 gives 60.
  for (int32_t i = 0; i < 2 * m_def->GetPointCount(); ++i) {
    radius = std::max(radius, static_cast<int32_t>(RoundHalfAway(std::fabs(xy[i] * m_factor * m_baseScale))));
  }
  return radius;
}

void CShapeSym::ReadXml(CProfileArchive* archive, const wchar_t* section) {
  if (!persistent || !archive) return;
  CMapSym::ReadXml(archive, section);
  mapsymbols::OpenOwnEntry(*archive, section, *this);
  m_factor = archive->GetAttrDouble(L"Factor", m_factor);
  std::wstring defName;
  archive->GetAttrString(defName, L"SymDef", L"");
  archive->EndElement();
  // With no name stored, or an unknown one, the current outline stays.
  if (defName.empty() || !g_symDefSet) return;
  if (CSymDef* found = g_symDefSet->FindAny(defName)) SetDef(found);
}

void CShapeSym::WriteXml(CProfileArchive* archive, const wchar_t* section) const {
  if (!persistent || !archive) return;
  CMapSym::WriteXml(archive, section);
  std::wstring defName;
  if (m_def) {
    DefReader read(m_def);
    // The name is copied under the lock, so the archive is written after the lock is released. An
    // item without an outline stores an empty name.
    defName = m_def->GetName();
  }
  mapsymbols::CreateOwnEntry(*archive, section, *this);
  archive->SetAttrDouble(L"Factor", m_factor);
  archive->SetAttrString(L"SymDef", defName.c_str());
  archive->EndElement();
}

void CShapeSym::CopyFrom(const CMapSym& other) {
  if (&other == this) return;
  CMapSym::CopyFrom(other);
  const auto* shape = dynamic_cast<const CShapeSym*>(&other);
  if (!shape) return;
  m_factor = shape->m_factor;
  m_angle = shape->m_angle;
  // The order matters: SetDef marks the cache stale relative to the angle just copied, and it
  // resets the base scale, which is why that is copied last.
  SetDef(shape->m_def);
  m_baseScale = shape->m_baseScale;
}

bool CShapeSym::IsEqual(const CMapSym* other) const {
  const auto* shape = dynamic_cast<const CShapeSym*>(other);
  // The angle is left out, so two items that differ only in their current direction are equal.
  // Definitions are compared by address, not by content.
  return CMapSym::IsEqual(other) && shape && std::fabs(m_factor - shape->m_factor) < 0.001 && m_def == shape->m_def;
}
