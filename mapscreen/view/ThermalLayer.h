#pragma once
// The thermal list's marks on the map: a disc in the polar's colour of each
// thermal's climb. The flight engine chooses which thermals; this paints them.
#include <memory>
#include <vector>

#include "flight/stats/ThermalPainter.h"

class CGliderPolar;

class CThermalMarkPainter : public IThermalPainter {
 public:
  explicit CThermalMarkPainter(const CGliderPolar& polar) : m_polar(polar) {}
  void Paint(CCanvas& canvas, const CProjection& projection, const std::vector<ThermalRecord>& thermals,
             std::vector<plat::RECT>* marks) override;

 private:
  const CGliderPolar& m_polar;
};

// The painter of the program's settings' polar; null before the settings exist.
std::unique_ptr<IThermalPainter> CreateThermalMarkPainter();
