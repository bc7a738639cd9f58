#pragma once
// The weather stations on the moving map: a snapshot of the station
// container, and for each station inside the view a wind arrow with a label
// of its wind and gust below it.
#include <string>

#include "core/objects/ItfEnum.h"
#include "platform/os/types.h"

class CCanvas;
class CMapPage;
class CProjection;
class CWeatherInfo;

class CWeatherEnum : public CItfEnum {
 public:
  static constexpr int kArrowSize = 30;  // pixels across

  using CItfEnum::CItfEnum;
  const wchar_t* GetClassName() const override { return L"CWeatherEnum"; }

  // The page whose label transparency and font the drawing takes.
  void PrepareDraw(const CMapPage* page) { m_page = page; }
  // Only stations strictly inside the view: one just outside would hang its
  // label into it.
  void Draw(CCanvas& canvas, const plat::RECT& view, const CProjection& projection);

 private:
  const CMapPage* m_page = nullptr;
};

namespace weather_layer {
// "speed|gust" in the wind unit without it, ">" before a value that is a
// lower bound, "---" for one not reported.
std::wstring Label(const CWeatherInfo& station);
}  // namespace weather_layer
