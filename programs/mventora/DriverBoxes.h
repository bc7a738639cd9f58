#pragma once
// The driver libraries' boxes on mventora's screen: a hidden child of the
// frame shows each on the UI thread, whatever thread the library runs on.
#include "platform/os/types.h"

// On the UI thread once the frame is up.
void OfferDriverBoxes(plat::HWND frame);
// Any thread, before the frame closes: the libraries take their safe answers again.
void WithdrawDriverBoxes();
