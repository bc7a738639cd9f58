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
// Well-formed, but with a value beyond the Earth: nothing of it is used.
inline constexpr int kLineRefused = -3;
}

// Splits and checks a line into the sentence: the type id the line counts as
// for the input cycle (0 for a receiver sentence from a second port), or
// kLineDropped for a bad first character, a failed split or checksum.
int ParseNmeaLine(CNmeaSentence& sentence, const char* line, int length);
// A parsed sentence to the fast vario handler, else to the dispatcher and then
// the program's device manager: its type as ParseNmeaLine gave it, kLineTaken
// when the fast vario handler took it, or kLineRefused when the dispatcher
// refused one of its values (the sentence then leaves the values as they were
// and goes no further: a faulty device's other fields are no better).
int HandleNmeaSentence(CInputSource& source, const CNmeaSentence& sentence, int type);
// Both in one.
int ProcessNmeaLine(CInputSource& source, CNmeaSentence& sentence, const char* line, int length);
