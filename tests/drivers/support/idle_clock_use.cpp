// The libraries' answer limits in these tests are measured on the idle clock:
// a machine too busy to run the simulator takes nothing from them.
#include "tests/support/idle_clock.h"

namespace {
const bool kDriverTestsOnIdleClock = (mvtest::UseIdleClock(), true);
}  // namespace
