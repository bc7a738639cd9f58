#pragma once
// Where a program's own driver libraries are on the host: beside the program
// file, in the installed library folder ("lib/mventora" beside "bin"), and in
// a build tree in each driver's own build folder. A device root without
// libraries of its own finds them there.
#include <string>
#include <vector>

// The folders of those that exist, for the program file at that host path.
std::vector<std::string> ProgramDriverFolders(const std::string& programFile);
// Registers them (for the running program) as folders libraries load from.
void AddProgramDriverFolders();
