#pragma once
// Runs a check in a forked child process and reports its verdict: for tests
// that need a process of their own (a crash, a kill, a resource limit).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace mvtest {

// True when check returned true in the child.
inline bool RunInChild(const std::function<bool()>& check) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) _exit(check() ? 0 : 1);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same with writes beyond maxBytes per file failing (EFBIG): a full
// storage card that even a privileged user cannot write past.
inline bool RunInChildWithFileSizeLimit(rlim_t maxBytes, const std::function<bool()>& check) {
  return RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{maxBytes, maxBytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    return check();
  });
}

}  // namespace mvtest
