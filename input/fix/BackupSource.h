#pragma once
// A fix flag beside those of the fix record: the fix came from a backup GPS
// receiver, which has no instruments behind it. (0x0800 is the carried
// altitude's.) The flight logger notes each switch between the sources.
#include <cstdint>

namespace fix {
inline constexpr uint16_t kFromBackupSource = 0x4000;
}
