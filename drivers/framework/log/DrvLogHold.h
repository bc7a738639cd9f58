#pragma once
// A received frame's line held back on the calling thread (stamped now) until
// that thread's next log line or DrvLogFlushHeld: the answer to the frame goes
// out first, and both lines reach the log in one write and in order. A thread
// holds lines only while it does not wait, and writes them before it does.
#include <cstddef>
#include <cstdint>

// "<direction>: " followed by the bytes as DrvLogBytes writes them.
void DrvLogHoldBytes(const char* direction, const uint8_t* bytes, size_t count);
void DrvLogFlushHeld();
