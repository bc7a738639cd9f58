#pragma once
// What the programs' --help says about the device root, the host folder that
// stands for the handheld's file system and holds every file they keep.
#include <string>

// The device root's lines of a usage text for the folder root (the one in use,
// or the one that would be used).
std::string DeviceRootHelp(const std::string& root);
