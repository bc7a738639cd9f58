#pragma once
// The "Reader" thread for the dialogs that follow the fix (waypoint lists,
// point details). The program sets it while its Reader runs and takes it away
// before the Reader ends; the listeners registered meanwhile move with it, so
// a dialog that outlives a Reader never calls into a gone one.
class CFixListener;
class CReaderThread;

void SetDialogFixSource(CReaderThread* reader);
void AddDialogFixListener(CFixListener* listener);
void RemoveDialogFixListener(CFixListener* listener);

#include <functional>
// The running Reader for the time of use (it cannot go meanwhile); false without one.
bool WithDialogReader(const std::function<void(CReaderThread&)>& use);
