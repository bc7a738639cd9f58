#pragma once
// The recorder's declaration: a flight-information block of 119 bytes and a
// task block of 230 bytes, sent as one image, plus the 9-byte class text of a
// competition class outside the recorder's table.
#include <cstdint>

#include "drivers/norvik/convert/NvkTables.h"

struct CDrvDeclaration;

namespace nvk {

inline constexpr int kFlightInfoSize = 119;
inline constexpr int kTaskBlockSize = 230;
inline constexpr int kDeclarationSize = kFlightInfoSize + kTaskBlockSize;  // 349
inline constexpr int kClassTextSize = 9;
inline constexpr int kTaskSlots = 12;  // start, ten turn points, finish

struct CNvkDeclarationImage {
  uint8_t info[kFlightInfoSize] = {};
  uint8_t task[kTaskBlockSize] = {};
  uint8_t classText[kClassTextSize] = {};
};

// kDrvTooMany (image untouched) when the task has more inner points than the
// ten slots between start and finish.
int DeclarationToImage(const CDrvDeclaration& declaration, CNvkDeclarationImage& image);
void ImageToDeclaration(const CNvkDeclarationImage& image, CDrvDeclaration& declaration);

}  // namespace nvk
