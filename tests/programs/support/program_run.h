#pragma once
// Runs the real mventora as the pilot runs it and collects what it prints
// (standard output and error together).
#include <sys/types.h>

#include <string>
#include <vector>

namespace mvtest {

// A script's end: the exit question (the command the menu's Exit posts), Yes
// to closing; the profile is saved. Where the exit is what a test checks, it
// goes through the menu.
inline constexpr char kSaveAndExit[] = "command 57665\nwait-dialog close\npress Yes\n";

class CProgramRun {
 public:
  // program: the build tree's mventora when empty.
  explicit CProgramRun(const std::vector<std::string>& arguments, const std::string& program = "");
  ~CProgramRun();
  CProgramRun(const CProgramRun&) = delete;
  CProgramRun& operator=(const CProgramRun&) = delete;

  // Reads until the output holds the text (at or after byte from); false when
  // the program ended or timeoutMs passed first.
  bool WaitFor(const std::string& text, int timeoutMs, size_t from = 0);
  // Reads until the program closes its output (it is ending); false when
  // timeoutMs passed first.
  bool WaitForEnd(int timeoutMs);
  // Asks the program to end (SIGTERM).
  void Terminate();
  void Signal(int signal);
  // The user's data folder of the run (XDG_DATA_HOME): runs never write into
  // the real one. Runs have no display either: the frame stays off screen.
  const std::string& DataHome() const { return m_dataHome; }
  // Ends it at once (SIGKILL), as a flat battery would, and waits for it.
  void Kill();
  // Reads to the end; the exit status (-1 when it did not end normally).
  int Finish();
  const std::string& Output() const { return m_output; }

 private:
  bool ReadSome(int timeoutMs);

  std::string m_dataHome;
  pid_t m_pid = -1;
  int m_fd = -1;
  std::string m_output;
};

// The program's path in the build tree.
std::string MventoraPath();
// Every line of the output that begins with the prefix, without it.
std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix);
// Seconds of the day of the "HH:MM:SS UTC" that follows "mVentora: PREFIX "
// on the first such line; -1 when the output has none.
int ClockSecondsAfter(const std::string& output, const std::string& prefix);
// The program log the run's output names ("program log PATH"); empty when none.
std::string ProgramLog(const std::string& output);
// Whether the text holds the part.
bool Holds(const std::string& text, const std::string& part);
// A host file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace mvtest
