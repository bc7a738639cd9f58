#pragma once
// A download compared with the simulator's source flight, fix by fix, to the
// resolution of an IGC B record (whole seconds, thousandths of a minute,
// whole metres). The receivers keep one altitude: the GNSS one.
#include <gtest/gtest.h>

#include "tools/recorder-sim/flights/IgcFlight.h"

namespace mvtest {

inline void ExpectSameFixes(const CSourceFlight& back, const CSourceFlight& source, bool pressureToo) {
  ASSERT_EQ(back.fixes.size(), source.fixes.size());
  for (size_t i = 0; i < source.fixes.size(); ++i) {
    const CSourceFix &b = back.fixes[i], &s = source.fixes[i];
    ASSERT_EQ(b.time, s.time) << i;
    ASSERT_EQ(b.latitude, s.latitude) << i;
    ASSERT_EQ(b.longitude, s.longitude) << i;
    ASSERT_EQ(b.gnssAltitude, s.gnssAltitude) << i;
    if (!pressureToo) continue;
    ASSERT_EQ(b.valid, s.valid) << i;
    ASSERT_EQ(b.pressureAltitude, s.pressureAltitude) << i;
  }
}

}  // namespace mvtest
