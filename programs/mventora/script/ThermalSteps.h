#pragma once
// Script step on the thermal marks of the map:
//   print thermals  "  thermal LAT LON X Y COLOUR" for each thermal the map
//                   marks: its place in degrees, the screen pixel where the map
//                   shows that place, and the colour of its climb (0xBBGGRR)
#include <string>
#include <vector>

std::vector<std::string> ThermalLines();
