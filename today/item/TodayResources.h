#pragma once
// The item library's own resources: icon group 102 (32 x 32 and 16 x 16, 16
// colours), string 1 (the caption) and dialog 103 (the options dialog).
#include <string>

#include "platform/os/types.h"

namespace plat {
struct DialogTemplate;
}
struct STodayVariant;

inline constexpr int kTodayIconId = 102;
inline constexpr int kTodayCaptionId = 1;

// The icon at size x size: the group's image of that size, else the nearest
// larger one scaled down; null for another id or a size of 0.
plat::HICON LoadTodayIcon(int id, int size);
// Empty for an id the library does not have.
std::wstring LoadTodayString(const STodayVariant& variant, int id);
// Null for another id.
const plat::DialogTemplate* TodayDialogTemplate(int id);
