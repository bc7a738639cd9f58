#pragma once
// A label the map's labels pass places later with decluttering: where (a
// geographic anchor), what, and which layer gave it.
#include <string>

struct CMapLabel {
  static constexpr int kSourceAirspace = 2;
  int source = 0;
  double latitude = 0.0;
  double longitude = 0.0;
  std::wstring text;
};
