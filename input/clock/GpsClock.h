#pragma once
// The program clock every thread reads: the time of the last accepted fix
// advanced by the tick count since it was taken; the system's UTC time until
// a fix time is known. Days on the program's day scale, UTC.
#include <cstdint>

double GetGpsTime();
// GetGpsTime plus the time-zone offset in days.
double GetLocalGpsTime(double utcOffsetDays);
void SyncClockToFix(double time, uint32_t tick);
// How far the program's own clock runs ahead of the system's (days) until a
// fix time is known: the clock file's time, when the pilot asks for it. The
// system clock itself is never set.
void SetGpsClockOffset(double days);
// Back to "no fix time" (a new input source).
void ClearGpsClock();
