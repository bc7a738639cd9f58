#pragma once
// After each fix the map view hands its navigation target on: to the
// "Target" thread and to the current instrument. The thread is registered by
// whoever owns it, for its lifetime; none: the instruments alone.
class CGpsFix;
class CTargetDataBase;
class CTargetThread;

void SetViewTargetThread(CTargetThread* thread);
CTargetThread* GetViewTargetThread();
void HandTargetOn(const CGpsFix& fix, const CTargetDataBase& target);
