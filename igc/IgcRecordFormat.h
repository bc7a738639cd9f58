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

// letter + body; false (out unchanged) for an empty body.
bool FormatIgcRecord(std::wstring& out, wchar_t letter, const std::wstring& body);
// "A" + code cut or padded to 3 + serial [+ " " + extra]; true when the code
// has at least 3 characters.
bool FormatIgcARecord(std::wstring& out, const std::wstring& code, const std::wstring& serial,
                      const std::wstring* extra = nullptr);
// "H" + source + code (3) + long name [+ separator] + value; true when the code
// has exactly 3 characters and a value comes with a separator.
bool FormatIgcHRecord(std::wstring& out, wchar_t source, const std::wstring& code, const std::wstring& longName,
                      wchar_t separator, const std::wstring& value);
// "E" + hhmmss + code (3) + text; true when the code has exactly 3 characters.
bool FormatIgcERecord(std::wstring& out, double time, const std::wstring& code, const std::wstring& text);
// "C" + declaration date and time, flight date, task number (4 digits), turn
// points (points - 2, 0 below three points); true with at least two points.
bool FormatIgcCHeaderRecord(std::wstring& out, double declarationTime, double flightDate, int points,
                            int taskNumber);
// "C" + latitude + longitude + name [+ "::" + whole metres of elevation].
bool FormatIgcCPointRecord(std::wstring& out, CUnitConverter& units, const std::wstring& name, double latitude,
                           double longitude, double elevation, bool withElevation, wchar_t zeroLatitudeLetter,
                           wchar_t zeroLongitudeLetter);
// The record text with the date (ddmmyy) and/or the time (hhmmss) written
// over six characters each from the position.
bool StampRecordDateTime(std::wstring& out, const std::wstring& record, bool withTime, bool withDate, double time,
                         size_t position);
