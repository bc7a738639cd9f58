/*
 * Converts static pressure to altitude with straight segments, each valid below its row's pressure
 * bound.
 */
#include "input/instrument/PressureAltitude.h"

namespace {
struct SPressureRow {
  double below;  // Pa
  double k;
  double d;
};
constexpr SPressureRow kRows[] = {
    {6209, 1.096, 26007}, {7173, 0.948, 25089},  {8693, 0.803, 24045},  {10040, 0.679, 22967},
    {11602, 0.585, 22029}, {14054, 0.498, 21013}, {16232, 0.42, 19918},  {18755, 0.362, 18986},
    {21663, 0.315, 18093}, {26203, 0.269, 17094}, {30093, 0.235, 16215}, {34900, 0.21, 15464},
    {40050, 0.186, 14626}, {45000, 0.168, 13905}, {49900, 0.154, 13275}, {54900, 0.142, 12676},
    {60000, 0.132, 12127}, {65000, 0.123, 11587}, {70000, 0.116, 11132}, {74800, 0.109, 10642},
    {80000, 0.104, 10268}, {85000, 0.098, 9788},  {89750, 0.094, 9448},  {94750, 0.09, 9089},
    {100600, 0.086, 8710},
};
constexpr double kAboveK = 0.081;
constexpr double kAboveD = 8207;
}  // namespace

double PressureToAltitude(double pascal) {
  // Rows must stay in ascending order, since the first bound above the pressure wins. 50000 Pa
  // picks the 54900 row: 12676 - 0.142 * 50000 = 5576 m. 101325 Pa passes the last row and gives
  // about -0.3 m.
  for (const SPressureRow& row : kRows)
    if (pascal < row.below) return row.d - row.k * pascal;
  return kAboveD - kAboveK * pascal;
}
