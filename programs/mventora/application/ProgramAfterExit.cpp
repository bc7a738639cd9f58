/*
 * Starts one program by its absolute path and returns the child's pid without waiting for it to
 * end.
 */
#include "programs/mventora/application/ProgramAfterExit.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>

pid_t StartProgramAfterExit(const SProgramAfterExit& program, std::string& error) {
  if (program.path.empty() || program.path[0] != '/') {
    error = "not an absolute path: \"" + program.path + "\"";
    return -1;
  }
  // The path doubles as argv[0]. The pointers borrow the strings of program, which must stay
  // unchanged until the spawn call returns.
  std::vector<char*> argv{const_cast<char*>(program.path.c_str())};
  for (const std::string& argument : program.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn, not posix_spawnp: the path is taken as it is, never searched.
  const int result = posix_spawn(&pid, program.path.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (result != 0) {
    error = program.path + ": " + std::strerror(result);
    return -1;
  }
  return pid;
}
