#pragma once
// The map view's side of the instrument manager: the view registers its
// window for the manager's messages, takes the instrument's values into the
// polar and the QNH correction (1140), tells the pilot when an instrument
// comes or goes (1156), and sends the navigation target after each new fix.
// UI thread.
#include "platform/os/types.h"

class CGpsFix;
class CTargetDataBase;
struct SInstrumentTarget;

namespace instrument_link {
void Register(plat::HWND view);
void Unregister(plat::HWND view);
// Handles 1140 and 1156; false for any other message.
bool OnMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
SInstrumentTarget TargetOf(const CTargetDataBase& target);
void SendTarget(const CGpsFix& fix, const CTargetDataBase& target);
}  // namespace instrument_link
