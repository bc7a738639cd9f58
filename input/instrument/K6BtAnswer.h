#pragma once
// The Bluetooth adapter answers "$PK6BT" while it is in command mode; the
// adapter's port reads the tick of the last answer.
#include <cstdint>

void MarkK6BtAnswer();
// 0 when none came yet.
uint32_t GetK6BtAnswerTick();
