#pragma once
#include <string>

namespace mvtest {
// Real files in the system's formats (read-only copies kept in tests/data/real).
std::string TestDataDir();
// Public data the program ships (data/: magnetic model and the like).
std::string ProgramDataDir();
// Small fixtures kept in this repository.
std::string FixturesDir();
// The build folder (for libraries built for tests).
std::string BinaryDir();
// A fresh empty folder for one test, removed by the caller or left in /tmp.
std::string MakeTempDir(const std::string& tag);
}  // namespace mvtest
