#pragma once
// Reading of binary airspace files: the normalisation of big-endian files to
// the plain little-endian layout, and the texts of the geometry area.
#include <cstdint>
#include <string>
#include <vector>

class CStrm;
class CStrmHeap;

// Writes a plain little-endian copy of the file into memory; error -4 on failure.
bool NormaliseAirspaceStream(CStrm* file, CStrmHeap* memory, int& error);
// UTF-8 when the bytes are valid UTF-8, else the system's code page.
std::wstring ReadAirspaceString(const uint8_t* bytes, int length);
// Turns every multi-byte field of a whole file round, to little-endian or to big-endian.
void SwapAirspaceByteOrder(std::vector<uint8_t>& file, bool toLittleEndian);
