#pragma once
// A fix flag beside those of the fix record: fix processing gave the fix the
// trace's last GNSS altitude because the receiver sent none, so it is no
// measurement of its own (the flight logger never writes it as one).
#include <cstdint>

namespace fix {
inline constexpr uint16_t kGpsAltitudeCarried = 0x0800;
}
