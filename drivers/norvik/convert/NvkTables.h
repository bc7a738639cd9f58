#pragma once
// Tables of the recorders' flight memory format: competition classes, GPS
// datums and the B/K extension bits. Lookups past a table give "UNKNOWN".
#include <cstdint>

namespace nvk {

inline constexpr int kOwnClassIndex = 7;  // the class text follows in its own record
inline constexpr int kUnknownDatum = 255;

const char* ClassName(int index);
// 15 characters, blank-filled as the recorder's table holds them.
const char* DatumName(int index);

struct ExtensionBit {
  const char* code;
  int width;
  bool isSigned;
};
inline constexpr int kExtensionBits = 16;
const ExtensionBit& Extension(int bit);

}  // namespace nvk
