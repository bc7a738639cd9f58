#pragma once
// A source flight as the recorder's flight memory: its date, pilot, glider and fixes
// as origin and fix records, an end-of-flight record and the length table.
#include <cstdint>
#include <vector>

struct CSourceFlight;

std::vector<uint8_t> BuildNvkImageFromIgc(const CSourceFlight& flight, int flightNumber);
