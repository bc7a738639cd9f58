#pragma once
// Handlers of the receiver's own sentences (any satellite talker). Each writes
// the stamped values of its source; a sentence from a second port is ignored.
class CNmeaSentence;
class CStampedValues;

void HandleGga(CStampedValues& values, const CNmeaSentence& sentence);
void HandleGll(CStampedValues& values, const CNmeaSentence& sentence);
void HandleGsa(CStampedValues& values, const CNmeaSentence& sentence);
void HandleRmc(CStampedValues& values, const CNmeaSentence& sentence);
void HandleVtg(CStampedValues& values, const CNmeaSentence& sentence);

// The time of day of a sentence without a date, on the day of the program
// clock; a time just after midnight while the clock is still before it
// belongs to the next day (and the other way round).
double TimeOnClockDay(double timeOfDayDays, double clock);
