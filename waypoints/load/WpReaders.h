#pragma once
// The reader of each waypoint file format.
#include <cstdint>

class CStrm;
class CWpContainerBase;

// Reads the open file into the container, marking each point with the file
// index; false when the file's bytes cannot be had (or are no such file).
using WpStreamReader = bool (*)(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex);

// The reader of a format that reads from the open file; null for a format
// that is not recognised, or read by path (CUPX) or with a second file
// (WinPilot).
WpStreamReader GetWpStreamReader(int32_t format);
