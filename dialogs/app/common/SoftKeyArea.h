#pragma once
// The part of a dialog its own controls may use: a soft-key bar inside the
// dialog keeps its place at the bottom.
#include "platform/os/types.h"

class CWnd;

plat::RECT ClientAboveSoftKeys(CWnd& dialog);
