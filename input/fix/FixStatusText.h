#pragma once
// The short texts the map screen shows about a fix. inputMode is the Reader's
// input mode: 1 receiver, 2 simulator, 3 IGC replay, 4 NMEA-log replay.
#include <cstdint>
#include <string>

class CGpsFix;

// Letters of the values that arrived from the instruments: G T V H A W.
std::wstring FormatFixStatusLetters(const CGpsFix& fix);
// "Sat=12"; empty without a count.
std::wstring FormatSatelliteCount(const CGpsFix& fix);
// "GPS: 3D", "FILE: Bad" ...
std::wstring FormatSourceAndQuality(const CGpsFix& fix, int32_t inputMode);
// "3D/8", "OK/+", "BAD", "<ND>", "FILE", "SIM" ...
std::wstring FormatShortFixStatus(const CGpsFix& fix, int32_t inputMode);
