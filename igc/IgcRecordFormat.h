#pragma once
// Text of single IGC records as the program writes them (no line end).
#include <string>

class CUnitConverter;

// "B" hhmmss DDMMmmmN DDDMMmmmE validity, pressure and GNSS altitude "%05d",
// extension text. Missing coordinates and altitudes are written as 0. Always
// builds the record; false when a coordinate lies outside its range.
bool FormatIgcBRecord(std::wstring& out, CUnitConverter& units, bool valid, double time, double longitude,
                      double latitude, double pressureAltitude, double gnssAltitude, wchar_t zeroLatitudeLetter,
                      wchar_t zeroLongitudeLetter, const std::wstring& extension);
