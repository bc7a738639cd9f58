/*
 * Builds symbol definitions over a borrowed static point table or over a vector they own.
 */
#include "config/symbols/SymDef.h"

#include <utility>

CSymDef::CSymDef(const wchar_t* name, int32_t textId, double factor, int32_t pointCount, const int16_t* points)
    : m_name(name), m_textId(textId), m_factor(factor), m_pointCount(pointCount), m_points(points) {
  Unlock(ITF_LOCK_EXCLUSIVE);
}

// Members initialise in declaration order: the count is taken before the vector is moved, and
// m_points is set once m_ownedPoints holds the data.
CSymDef::CSymDef(const std::wstring& name, double factor, std::vector<int16_t> points)
    : m_name(name),
      m_textId(0),
      m_factor(factor),
      m_pointCount(static_cast<int32_t>(points.size() / 2)),
      m_ownedPoints(std::move(points)),
      m_points(m_ownedPoints.data()) {}
