#pragma once
// The painter of the thermal marks on the map. The flight engine links no
// drawing: the map screen makes the painter and start-up hands over its
// factory. Without one the thermal list draws nothing.
#include <memory>
#include <vector>

#include "platform/os/types.h"

class CCanvas;
class CProjection;
struct ThermalRecord;

class IThermalPainter {
 public:
  virtual ~IThermalPainter() = default;
  // One mark a thermal, each filled with the colour of its climb; the box of
  // each mark is added to marks when given.
  virtual void Paint(CCanvas& canvas, const CProjection& projection, const std::vector<ThermalRecord>& thermals,
                     std::vector<plat::RECT>* marks) = 0;
};

using ThermalPainterFactory = std::unique_ptr<IThermalPainter> (*)();
// Given at start-up; null removes. UI thread.
void SetThermalPainterFactory(ThermalPainterFactory factory);
// Null without a factory.
std::unique_ptr<IThermalPainter> MakeThermalPainter();
