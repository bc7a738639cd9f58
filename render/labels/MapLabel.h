#pragma once
// A label the map's labels pass places later with decluttering: where (a
// geographic anchor), what, and which layer gave it.
#include <cstdint>
#include <string>
#include <vector>

struct CMapLabel {
  static constexpr int kSourceTerrain = 1;
  static constexpr int kSourceAirspace = 2;
  int source = 0;
  double latitude = 0.0;
  double longitude = 0.0;
  std::wstring text;
  // Low byte an importance, second byte a class; only the sort order reads it.
  uint32_t kind = 0;
};

// Source ascending, then kind (its low 16 bits) descending, then text.
bool CompareMapLabels(const CMapLabel& a, const CMapLabel& b);
void SortMapLabels(std::vector<CMapLabel>& labels);
