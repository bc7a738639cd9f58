#pragma once
// The system's own font as plain data: what the drawing layer's stock system
// font is made of and what fonts derived "from the display" start from.
#include "platform/os/logfont.h"

namespace plat {

LOGFONTW SystemFontDescription();

}  // namespace plat
