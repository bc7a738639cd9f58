#pragma once
// The control texts the screens send to the "Reader" thread's primary source:
// the replay's "Rate=" and "Repeat=", the simulator's "course,speed".
//
// Threads: the reader is registered and sent to under one lock, so start-up
// clearing it waits for a send in progress before the thread goes.
class CReaderThread;

// Start-up gives the program's Reader once it runs; null before it ends.
void SetCommandReader(CReaderThread* reader);
// Nothing without a Reader.
void SendReaderCommand(const wchar_t* text);
