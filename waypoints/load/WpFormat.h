#pragma once
// The waypoint file formats and how a file's format is told: by the
// extension of its name and, for the binary images, by the exact size.
#include <cstdint>
#include <string>

class CStrm;

enum WpFileFormat : int32_t {
  kWpFormatNone = 0,  // not recognised
  kWpFormatCup = 1,
  kWpFormatCupx = 2,
  kWpFormatDa4 = 3,
  kWpFormatAtt12000 = 4,
  kWpFormatAtt12300 = 5,
  kWpFormatAtt12400 = 6,
  kWpFormatCommaDat = 7,
  kWpFormatWpz = 8,
  kWpFormatDbt = 9,
  kWpFormatNdb = 10,
  kWpFormatCdb = 11,
  kWpFormatWht = 12,
  kWpFormatGrw = 13,
  kWpFormatWinPilot = 14,  // ".dat" with "winpilot.tsk" in the same folder
  kWpFormatWpt = 15,
  kWpFormatGpx = 16,
};

// The text from the last '.' after the last '\' or ':', lower-cased; empty
// when there is none.
std::wstring WpFileExtension(const std::wstring& path);

// The format of the file at path; stream (or null) gives the size the binary
// images are told by.
int32_t DetectWaypointFormat(CStrm* stream, const std::wstring& path);

// The count CWpContainerBase::LoadFile gives (failing) for a text format's
// file that holds binary data.
inline constexpr int32_t kWpLoadNotText = -3;
// ... for a ".wpt" file whose first line names none of the kinds it reads.
inline constexpr int32_t kWpLoadUnknownWptKind = -4;

// Whether the format's files are text (all but the binary images and the archive).
bool IsTextWaypointFormat(int32_t format);

// The task file a ".dat" is read with when it lies in the same folder.
std::wstring WinPilotTaskPath(const std::wstring& path);
