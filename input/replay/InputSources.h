#pragma once
// The source of each input mode: the port (1), the simulator (2), the IGC
// replay (3) and the NMEA-log replay (4), taken instead of 3 whenever the
// "NMEAFileName" setting names an existing file. The IGC reader is built
// after this library, so the program registers the IGC replay's factory.
#include <cstdint>
#include <memory>

class CInputSource;

using IgcReplayFactory = std::unique_ptr<CInputSource> (*)();
void SetIgcReplayFactory(IgcReplayFactory factory);

// Null when the mode has no source (an IGC replay without its factory); mode
// becomes the mode actually served.
std::unique_ptr<CInputSource> CreateInputSource(int32_t& mode);
