#pragma once
// The loaded settings handed to the parts that keep their own copy: the
// input side (port, checks, QNH correction, altitude offset), the sounds and
// the vario tone, the spoken units. Each says what it applied.
#include <string>

class CNotifyQueue;

// portOverride (a device given on the command line) replaces the profile's port.
void ApplyInputSettings(const std::string& portOverride, int baud);
void ApplyUnitSettings();
// After the Sound thread has started.
void ApplySoundSettings(CNotifyQueue& queue);
