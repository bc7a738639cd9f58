#pragma once
// The map view's side of the notification box: filling it from the queue and
// what its airspace buttons do.
#include <cstdint>

class CMapPage;
class CNotifyQueue;
class CWarnSym;

// The first queued notice with a title or text into the box (colour by
// priority, the airspace of an airspace warning, the start and finish rows);
// the box is shown exactly while there is one.
void FillNoticeBox(CNotifyQueue& queue, CWarnSym& box);
// At draw time: the box shown clear of the page's wind text, which its own
// place would cover (its own place stays what the pilot set).
void PlaceNoticeBox(const CMapPage& page, CWarnSym& box, int32_t viewHeight);
// The notification box of a page, or null.
CWarnSym* FindNoticeBox(CMapPage* page);
// Commands 1176, 1179, 1294 and 1295 on the warning the box shows; that
// airspace's notice goes from the queue (unless muted). False for other commands.
bool RunAirspaceButton(int32_t command, CWarnSym& box, CNotifyQueue* queue, int32_t minutesOff);
