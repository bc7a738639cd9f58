#pragma once
// Small readers shared by the sentence handlers: a field into a slot with a
// factor, a length with its unit letter, a unit letter test.
class CNmeaSentence;
class CStampedValues;

namespace nmea {
// Nothing is written when the field does not read as a number.
void WriteScaled(CStampedValues& values, const CNmeaSentence& sentence, int field, int slot, double factor);
// A number with its unit letter in the next field: feet when the letter is 'F'.
bool ReadLength(const CNmeaSentence& sentence, int field, double& metres);
bool HasUnit(const CNmeaSentence& sentence, int field, wchar_t unit);
}  // namespace nmea
