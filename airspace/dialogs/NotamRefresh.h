#pragma once
// The "Target" thread asked to take its airspace enumeration again and run
// one warning evaluation over it (after the NOTAM filter changed); true when
// it answered within its time. The receiver run registers the thread it owns.
#include <functional>

void SetNotamRefreshSource(std::function<bool()> refresh);
// False when nothing is registered or the thread did not answer.
bool RefreshNotamsNow();
