#pragma once
// The station symbol of a wind: a shaft along the direction with pennants of
// 50, barbs of 10 and a half barb of 5 (rounded up to the next 5, at most 145),
// or a small circle for calm.
#include <cstdint>
#include <vector>

class CCanvas;

struct BarbLayout {
  bool calm = false;
  int value = 0;
  int pennants = 0;
  struct Barb {
    int slot;  // counted along the shaft from the tail
    bool full;
  };
  std::vector<Barb> barbs;
};

BarbLayout LayOutWindBarb(double speed);
// Nothing for a negative speed. direction: degrees the wind comes from.
void DrawWindBarb(CCanvas& canvas, int x, int y, uint32_t colour, double speed, double direction);
