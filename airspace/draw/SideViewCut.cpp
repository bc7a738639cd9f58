/*
 * Collects the airspaces around the line's bounding box, cuts each visible one along the line and
 * lists the resulting spans with a label. The list is emptied first, so each call gives a complete
 * new result.
 */
#include "airspace/draw/SideViewCut.h"

#include <algorithm>

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceEnvironment.h"
#include "airspace/item/AirspaceItem.h"

namespace {
constexpr int kMaxSpans = 10;
constexpr uint32_t kSideViewCutItemTimeout = 1000;
}  // namespace

void CSideViewCut::CutLine(double lon1, double lat1, double lon2, double lat2, const CMapPage& page,
                           std::vector<SSideSpan>& spans) {
  spans.clear();
  // The order is west, north, east, south, whichever way the line runs: from (0.20, 0.80) to
  // (0.10, 0.85) gives 0.10, 0.85, 0.20, 0.80.
  const CGeoBox box{std::min(lon1, lon2), std::max(lat1, lat2), std::max(lon1, lon2), std::min(lat1, lat2)};
  auto* airspaces = new CAirspaceEnum(true, true, false, false, &m_database, box, nullptr);
  const CAirspacePageSettings visibility = AirspacePageSettings(page);
  CProfileSpan cut[kMaxSpans];
  for (int i = airspaces->GetCount() - 1; i >= 0; --i) {
    CAirspaceItem* item = airspaces->GetAtItem(i, ITF_LOCK_SHARED, kSideViewCutItemTimeout);
    if (!item) continue;
    if (GeoBoxesOverlap(item->box, box) && item->IsVisibleAtScale(visibility, 1.0)) {
      const int n = item->GetProfileSpans(lon1, lat1, lon2, lat2, cut, kMaxSpans);
      const std::wstring label = item->Notam().id.empty() ? item->name.Get() : L"NOTAM";
      // The last field is true for an airspace's first span only.
      for (int k = 0; k < n; ++k)
        spans.push_back({cut[k].category, cut[k].upper, cut[k].lower, cut[k].from, cut[k].to, label, k == 0});
    }
    ReleaseLockedItem(item, ITF_LOCK_SHARED);
  }
  airspaces->Release();
}
