// The session-bus library keeps a buffer for the life of the process once SDL
// has opened a connection (the window display tests); it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
