/*
 * Looks for a Bluetooth manager in the absolute folders of a PATH-like string and starts a program
 * as a child without waiting for it. The path from FindBluetoothManager is passed on in a
 * DesktopProgram, and StartDesktopProgram accepts only an absolute one. Started children are
 * remembered under a lock, and each later start first collects those that have ended, so an ended
 * child remains a zombie until then.
 */
#include "platform/os/system/desktop_program.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <sstream>

extern char** environ;

namespace plat {

namespace {

struct SKnownProgram {
  const char* name;
  std::vector<std::string> arguments;
};

// In the order they are preferred.
const SKnownProgram kBluetoothManagers[] = {
    {"blueman-manager", {}},
    {"blueberry", {}},
    {"gnome-control-center", {"bluetooth"}},
};

// The regular-file test matters because folders can carry execute permission too.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> AbsoluteFolders(const char* pathVariable) {
  std::vector<std::string> folders;
  std::istringstream entries(pathVariable ? pathVariable : "");
  for (std::string folder; std::getline(entries, folder, ':');)
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
  return folders;
}

std::mutex g_startedLock;
std::vector<pid_t> g_started;  // children not yet reaped

void ReapEndedLocked() {
  // waitpid gives 0 while the child runs. Its pid (ended) or -1 (no longer ours to wait for) drops
  // the entry, so that a reused pid is not waited for by mistake.
  std::erase_if(g_started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

DesktopProgram FindBluetoothManager(const char* pathVariable) {
  const std::vector<std::string> folders = AbsoluteFolders(pathVariable);
  // Programs outside, folders inside: a preferred program in the last folder wins over a lesser
  // one in the first.
  for (const SKnownProgram& known : kBluetoothManagers) {
    for (const std::string& folder : folders) {
      const std::string path = folder + "/" + known.name;
      if (IsExecutableFile(path)) return {path, known.arguments};
    }
  }
  return {};
}

int StartDesktopProgram(const DesktopProgram& program) {
  if (program.path.empty() || program.path[0] != '/') return ENOENT;
  // argv borrows the strings of program, which must stay unchanged until the spawn returns; the
  // null entry added below ends the list.
  std::vector<char*> argv{const_cast<char*>(program.path.c_str())};
  for (const std::string& argument : program.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::lock_guard<std::mutex> guard(g_startedLock);
  ReapEndedLocked();
  // The program keeps the standard streams and nothing else of ours (ports, files).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = -1;
  // posix_spawn, not posix_spawnp: the path found is taken as it is.
  const int result = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result == 0) g_started.push_back(pid);
  return result;
}

}  // namespace plat
