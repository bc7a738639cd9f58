#pragma once
// A program the pilot chose to start once mVentora has ended (the recorder
// wizard, a firmware-update tool). Only a configured absolute path is started,
// with an argument vector and no shell, so no text of a profile or of a file
// name can become a command; a relative path is refused and said.
#include <string>
#include <sys/types.h>
#include <vector>

struct SProgramAfterExit {
  std::string path;  // absolute host path; empty: nothing to start
  std::vector<std::string> arguments;
};

// The started process, or -1 with the reason in error.
pid_t StartProgramAfterExit(const SProgramAfterExit& program, std::string& error);
