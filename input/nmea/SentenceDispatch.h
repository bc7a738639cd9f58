#pragma once
// Hands a checked sentence to the handler of its type. The receiver's own
// sentences are handled here; the instrument and traffic handlers register
// theirs at start-up, before the Reader thread runs.
#include <cstdint>

class CNmeaSentence;
class CStampedValues;

using SentenceHandler = void (*)(CStampedValues& values, const CNmeaSentence& sentence);

// The type id of the sentence, whether a handler took it or not.
int DispatchNmeaSentence(CStampedValues& values, const CNmeaSentence& sentence);
// Whether handling the sentence would refuse one of its values, tried on a
// copy: only the receiver's position sentences, whose handlers write the
// values and nothing else, can tell; any other is taken as not refused.
bool WouldRefuseNmeaSentence(const CStampedValues& values, const CNmeaSentence& sentence);
// nullptr removes a handler. Ids outside the table are ignored.
void RegisterSentenceHandler(int32_t type, SentenceHandler handler);
