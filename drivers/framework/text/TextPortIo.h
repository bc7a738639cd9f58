#pragma once
// Reading with a time-out and draining the line, for the drivers of the
// recorders that talk in text lines (and the binary frames some of them
// switch to).
#include <cstdint>
#include <string>

class CDrvPort;

// The result ReadTimed gives when its loop never ran.
inline constexpr int kReadTimedNoRead = -20;

// Reads up to count bytes: the first may take timeoutMs, each later chunk a
// third of it after the one before. Returns the port's last read result (a
// time-out is no error: the caller sees a short count in received). Reads of
// 1000 ms or more, other than the 10000 ms block reads, are logged.
int ReadTimed(CDrvPort& port, void* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs);

// Discards what is waiting, for at most 2000 ms: true when the line went
// quiet, false on a read error or when data still arrived at the end.
bool FlushInput(CDrvPort& port);

// "$" + body + "*hh" (the XOR of the body) + CR LF in one write: 0, or -8
// when there is no open port or not all of it went out.
int SendNmeaSentence(CDrvPort* port, const std::string& body);
