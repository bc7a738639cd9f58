#pragma once
// The view's one-time notices (message 0x470 kind 1: 1 the program goes to
// the background, 2 the task's finish altitude is zero, 4 low memory) go to
// the notice box the program registers; without one they are not shown.
#include <cstdint>

using OneTimeNoticeHook = intptr_t (*)(int32_t bit);
void SetOneTimeNoticeHook(OneTimeNoticeHook hook);
// The box's answer; 6 when nothing was shown.
intptr_t ShowOneTimeNoticeBox(int32_t bit);
