#pragma once
// Time an instrument takes, on the host's clock: the platform's tick, which a
// test shares with the code under test, so a busy machine stretches both alike.
#include <cstdint>

// Returns once the tick has moved by ms.
void SimWaitTicks(uint32_t ms);
