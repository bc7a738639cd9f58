#pragma once
// Small IGC texts for tests, read through the flight's in-memory reader.
#include <string>

#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"

namespace mvtest {

// A flight with its own header, read from text (lines joined by CR LF).
class IgcText {
 public:
  IgcText() : flight(&info, nullptr) {
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
  }
  void Read(const std::string& text) { flight.ReadFromBuffer(text.data(), text.size()); }
  // The fix at an index (the flight keeps it).
  CIgcFix& Fix(int index) {
    return *flight.GetFix(index);
  }
  int Count() { return flight.GetFixCount(); }

  CFlightInfo info;
  CIgcFlight flight;
};

inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace mvtest
