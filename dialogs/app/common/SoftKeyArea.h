#pragma once
// The part of a dialog its own controls may use: a soft-key bar, inside the
// dialog or the shell layer's own over its bottom, keeps its place.
#include "platform/os/types.h"

class CWnd;

plat::RECT ClientAboveSoftKeys(CWnd& dialog);
