// Compiled into the test programs whose driver libraries and device
// simulators answer within limits (tests/CMakeLists.txt): those limits are
// measured on the idle clock, so a machine too busy to run the simulator
// takes nothing from them.
#include "tests/support/idle_clock.h"

namespace {
const bool kTestsOnIdleClock = (mvtest::UseIdleClock(), true);
}  // namespace
