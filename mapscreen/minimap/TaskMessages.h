#pragma once
// The message a task's editors post to their owner when a point or a target
// moved: the task dialog and the area point's mini map share the number.
#include "platform/os/types.h"

inline constexpr plat::UINT WM_MV_TASK_CHANGED = 0x46F;
