/*
 * Reads user labels into a sorted list and copies those inside an area to a picture's labels.
 * Loading turns degrees into radians and packs type and size into the kind that sorting reads.
 * Collecting walks the list in that order, so where a density cell fills up, the foremost labels
 * win.
 */
#include "render/labels/MapLabelsFile.h"

#include <cmath>

#include "core/lists/StrList.h"
#include "core/text/ConverterBase.h"
#include "render/labels/LabelGrid.h"

namespace {

constexpr double kRadians = M_PI / 180.0;

uint32_t KindOf(double type, double size) {
  if (type < 1) type = 0;
  if (size < 1) size = 0;
  const uint32_t cls = type < 256 ? 40 : type < 512 ? 60 : 50;
  const double importance = size / 100000;
  // Type 300 and size 2500000 give class 60 and importance 25, so 60 * 256 + 25 = 15385. Anything
  // above 254, or NaN, becomes 255 without reaching the cast.
  return (importance <= 254 ? static_cast<uint32_t>(importance) : 255u) | cls << 8;
}

}  // namespace

std::vector<CMapLabel>& GetMapLabelsList() {
  static std::vector<CMapLabel> list;
  return list;
}

void LoadMapLabelsFile(const std::wstring& path, CConverterBase& converter, std::vector<CMapLabel>& list) {
  list.clear();
  CStrList lines;
  if (!lines.LoadFromFile(path)) return;
  for (int i = 0; i < lines.GetSize(); ++i) {
    CStrList fields(true, kDupAccept, L'"', L'\t');
    fields.SetDelimitedText(lines.GetAt(i), true);
    if (fields.GetSize() < 5) continue;
    bool error = false;
    const double lon = converter.ParseDouble(fields.GetAt(0), 0, &error);
    const double lat = converter.ParseDouble(fields.GetAt(1), 0, &error);
    const double type = converter.ParseDouble(fields.GetAt(3), 0, &error);
    const double size = converter.ParseDouble(fields.GetAt(4), 0, &error);
    if (error || !std::isfinite(lon) || !std::isfinite(lat)) continue;
    list.push_back(CMapLabel{CMapLabel::kSourceTerrain, lat * kRadians, lon * kRadians, fields.GetAt(2),
                             KindOf(type, size)});
  }
  SortMapLabels(list);
}

void CollectLabelsInArea(const std::vector<CMapLabel>& list, const GeoRect& area, std::vector<CMapLabel>& out,
                         CLabelDensityGrid& grid) {
  for (const CMapLabel& label : list) {
    // Every density cell holds a label by now, so the rest of the list is left out.
    if (grid.IsFull()) return;
    if (!(area.west < label.longitude && label.longitude < area.east && area.south < label.latitude &&
          label.latitude < area.north))
      continue;
    if (!grid.TryAdd(label.longitude, label.latitude)) continue;
    CMapLabel copy = label;
    // Raises class 40 to 56, between 50 and 60; those two already have this bit and stay as they
    // are.
    copy.kind |= 0x1000;
    copy.source = CMapLabel::kSourceTerrain;
    out.push_back(std::move(copy));
  }
}
