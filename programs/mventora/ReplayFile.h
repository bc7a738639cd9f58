#pragma once
// `--replay FILE`: an IGC flight file or an NMEA log played through the
// Reader's replay sources, without a pseudo-terminal. The file is copied
// into the device's "\TMP\Replay" folder, where the replay reads it.
#include <cstdint>
#include <string>

// The input mode that plays the file (3 IGC, 4 NMEA log), 0 when it cannot
// be played (said on the error stream). rate > 0 sets the IGC replay's pace.
int32_t PrepareReplay(const std::string& hostFile, double rate);
