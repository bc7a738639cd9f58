#pragma once
// The bold font of a sheet's page buttons: made once from a button's own font
// (weight 700) into the sheet's handle, which the sheet deletes.
#include "platform/os/types.h"

class CWnd;

void SetBoldFont(CWnd* button, plat::HFONT& bold);
