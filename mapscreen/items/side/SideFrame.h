#pragma once
// What one side-view picture is drawn with: its size, scales and the cut.
#include <vector>

#include "mapscreen/items/side/SideScale.h"
#include "mapscreen/items/side/SideSym.h"
#include "platform/os/types.h"
#include "render/labels/LabelGrid.h"

class CCanvas;

struct CSideSym::Frame {
  CCanvas& canvas;
  const CMapPage& page;
  int w, h;
  int w9, h9;
  double scale;
  double range;
  double startLon, startLat, endLon, endLat;
  std::vector<plat::POINT> terrain;  // 100 samples, then the bottom corners
  int low, top;
  double k;
  CLabelGrid labels;

  int YT(double a) const { return static_cast<int>(h - (a - low) * k); }
  int YA(double a) const { return static_cast<int>(h - a * k); }
  int SampleX(int i) const { return i * w / (side::kSamples - 1); }
};

