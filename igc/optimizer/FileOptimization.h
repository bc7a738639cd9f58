#pragma once
// The optimised distances and the best triangle of a flight file that has no
// statistics block of the program (another recorder's file), worked out from
// its fixes by the flight's own optimiser.
#include <cstdint>
#include <string>
#include <vector>

class CFlightStats;
class CGpsFix;

// A file's fixes as the optimiser takes them (positions and times, all of them
// soaring); empty when the file cannot be read.
std::vector<CGpsFix> ReadOptimiserFixes(const std::wstring& path);

// False when the file cannot be read or holds no fix; stats keeps the rest.
bool OptimiseFlightFile(const std::wstring& path, int32_t optLegs, CFlightStats& stats);
