#pragma once
// The two text forms of a task point: the IGC C record ("C" + DDMMmmm N/S +
// DDDMMmmm E/W + name, "::" elevation) of declarations, and the point text
// "Name=...,Code=...,Lat=...,Lon=...,Elev=..." of the settings profile.
#include <cstdint>
#include <string>

class CUnitConverter;

struct CPointTextFields {
  static constexpr double kUnset = -16384.0;
  static constexpr int32_t kNoSpeedStyle = -16384;

  std::wstring name;
  std::wstring code;
  double latitude = kUnset;   // radians
  double longitude = kUnset;  // radians
  double elevation = kUnset;  // metres
  int32_t speedStyle = kNoSpeedStyle;  // only the point text carries it
};

// Never fails: missing columns give 0 coordinates and an empty name; the
// elevation is only touched when the name carries "::".
void ParseIgcCRecord(const std::wstring& text, CPointTextFields& point);
// An unset coordinate is written as zeros; the elevation only when asked
// and set.
std::wstring FormatIgcCRecord(const CPointTextFields& point, bool withElevation);

// Starts from empty fields; false when a latitude or longitude does not
// read. A position of exactly 0/0 means no point: the fields are cleared.
bool ParsePointText(const std::wstring& text, CPointTextFields& point, CUnitConverter& units);
// A name or code holding a comma or a double quote is written as a quoted
// item, so that it reads back whole.
std::wstring FormatPointText(const CPointTextFields& point, CUnitConverter& units);
