#pragma once
// One received line through the sentence, its checks and the dispatcher, into
// the stamped values of its source. Lines beginning '@' or '#' ('|' or '%')
// came from a second or external port and stand for '$' ('!').
#include <cstdint>

class CInputSource;
class CNmeaSentence;

// Offered every checked sentence before the dispatcher; true when it took the
// sentence (the vario sentences), which then counts for nothing else.
using FastVarioHandler = bool (*)(CInputSource& source, const CNmeaSentence& sentence);
void RegisterFastVarioHandler(FastVarioHandler handler);

namespace nmea {
inline constexpr int kLineDropped = -1;
inline constexpr int kLineTaken = -2;  // by the fast vario handler
}

// A sentence the dispatcher had goes on to the program's device manager.
// The type id the line counts as for the cycle end (0 for a receiver sentence
// from a second port); kLineDropped for a bad first character, a failed split
// or checksum; kLineTaken when the fast vario handler took it.
int ProcessNmeaLine(CInputSource& source, CNmeaSentence& sentence, const char* line, int length);
