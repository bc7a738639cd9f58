#pragma once
// Generated input files of any size for the load benchmarks: the same text for
// the same size on every run.
#include <string>

// A national CUP file of that many points: a few airfields with runways and
// frequencies, mostly turn points and outlanding fields, names with accents.
std::string NationalCupText(int points);
// An IGC flight of that many 1 s fixes with seven B-record extensions and a
// declared task, crossing midnight UTC.
std::string FlightIgcText(int fixes);
