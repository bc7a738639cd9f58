#pragma once
// Writes items as a binary airspace file (the format the reader takes), for
// exporting a database and for building files of known content.
#include <string>

class CAirspaceItem;

struct CBinaryWriteOptions {
  bool bigEndian = false;
  int recordSize = 42;        // 34 leaves out the NOTAM times
  int elementSize = 5;        // more than 5 pads every point element
  double scale = 1e-7;        // radians per unit of a point delta (about 0.6 m)
  std::wstring name;          // "name" and "version" of the header text
  std::wstring version;
};

// Items need their outline; names longer than 63 bytes are cut. 0 or a
// negative file-system error.
int WriteBinaryAirspaceFile(const std::wstring& path, CAirspaceItem* const* items, int count,
                            const CBinaryWriteOptions& options);
