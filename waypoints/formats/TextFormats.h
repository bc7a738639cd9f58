#pragma once
// The readers of the waypoint text formats other than CUP. Each takes the
// container, the open stream (null or unreadable: false, nothing added), an
// out count that no caller uses, and the index of the loaded-file record that
// its points carry. A reader fails only when the file's bytes cannot be had;
// lines that do not fit the format are skipped and the rest is read.
#include <cstdint>
#include <string_view>

class CStrm;
class CUnitConverter;
class CWpContainerBase;

// Comma-separated point file (".dat").
bool ReadCommaDat(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// The same ".dat" with a "winpilot.tsk" task stream beside it (may be null).
bool ReadWinPilot(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex, CStrm* taskStream);
// Fixed-column point file (".wpz"); count becomes 0.
bool ReadFixedColumnWpz(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// Numbered-record database text (".dbt").
bool ReadDbt(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// NADLERNAV4 text (".ndb").
bool ReadNdb(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// Cenfis database text (".cdb").
bool ReadCenfisCdb(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// Semicolon-commented comma file (".wht").
bool ReadWht(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// Fixed-column 47-character file (".grw").
bool ReadGrw(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// ".wpt": GEO, UTM, OziExplorer or CompeGPS lines, told apart by the first line.
bool ReadWpt(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);
// GPX waypoints (".gpx").
bool ReadGpx(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);

// Degrees[:minutes[:seconds]], each part a decimal number, then an optional
// hemisphere letter ('S' and 'W' negative, any case); radians. A text that
// does not parse sets *error.
double ParseDmsCoordinate(CUnitConverter& units, std::wstring_view text, bool* error);
