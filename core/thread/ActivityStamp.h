#pragma once
// A tick stamp of the last outside event (start-up, a Bluetooth timer event)
// after which fixes are treated differently for 20 s.

// Stores the current tick when no stamp is set; keeps an existing one.
void MarkActivityStamp();
// True while the stamp is set and younger than 20000 ms; an older stamp is cleared.
bool IsActivityStampRecent();
