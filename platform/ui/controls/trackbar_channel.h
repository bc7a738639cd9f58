#pragma once
// A trackbar's channel, as TBM_GETCHANNELRECT tells it (lParam: RECT*): the
// track the thumb's middle runs along, in client coordinates, the first
// position at its left (top) end, the last at its right (bottom) end.
#include "platform/ui/message/messages.h"

namespace plat {
inline constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26;
}  // namespace plat
