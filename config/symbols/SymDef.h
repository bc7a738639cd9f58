#pragma once
// An outline a screen item can be drawn with (own aircraft, wind arrow,
// orientation marker, final-glide bar, traffic types): points as pairs of
// 16-bit x, y in symbol units around the centre, the nose at positive y.
#include <cstdint>
#include <string>
#include <vector>

#include "core/objects/ItfBase.h"

class CSymDef : public CItfBase {
 public:
  // A built-in definition over a static point table, unlocked at once.
  CSymDef(const wchar_t* name, int32_t textId, double factor, int32_t pointCount, const int16_t* points);
  // A user definition owning its points, locked for its creator until it unlocks.
  CSymDef(const std::wstring& name, double factor, std::vector<int16_t> points);

  const wchar_t* GetClassName() const override { return L"CSymDef"; }
  const std::wstring& GetName() const { return m_name; }
  int32_t GetTextId() const { return m_textId; }
  double GetFactor() const { return m_factor; }
  int32_t GetPointCount() const { return m_pointCount; }
  // x, y pairs.
  const int16_t* GetPoints() const { return m_points; }
  bool IsOwned() const { return !m_ownedPoints.empty(); }

 private:
  std::wstring m_name;
  int32_t m_textId;
  double m_factor;
  int32_t m_pointCount;
  std::vector<int16_t> m_ownedPoints;
  const int16_t* m_points;
};

// The built-in definitions; each holds its own reference for the program's life.
enum BuiltinSymbol : int32_t {
  kSymUnknown,
  kSymParaglider1,
  kSymParaglider2,
  kSymGlider1,
  kSymGlider2,
  kSymGlider3,
  kSymGlider4,
  kSymBalloon,
  kSymHangglider,
  kSymAircraft,
  kSymStaticObject,
  kSymHelicopter,
  kSymUav,
  kSymWalking,
  kSymVehicle,
  kSymBike,
  kSymBoat,
  kSymNeedARide,
  kSymLandedWell,
  kSymNeedTechnicalSupport,
  kSymNeedMedicalHelp,
  kSymDistressCall,
  kSymArrow,
  kSymMarker,
  kSymFinalGlide,
  kBuiltinSymbolCount,
};
CSymDef* GetBuiltinSymbol(int32_t which);
// The traffic type number that selects a built-in outline (-1: none).
int32_t GetBuiltinTrafficType(int32_t which);
// The built-in outline of a traffic type, "Unknown" for an unknown type.
CSymDef* FindTrafficSymbol(int32_t trafficType);
