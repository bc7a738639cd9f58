// The log a driver library opens when the wizard loads it: its header names
// the system it runs on, line by line, with the program's screen.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/programs/support/wizard_run.h"

namespace mvtest {
namespace {

class FetchwingDriverLog : public WizardRun {};

TEST_F(FetchwingDriverLog, TheHeaderNamesTheSystemAndTheProgramsScreen) {
  ASSERT_EQ(Run({"tap-key exit"}), 0) << m_output;
  const std::string log = ReadHostFile("TMP/NORVIK.LOG");
  const std::string header = log.substr(0, log.find("------------------------------"));
  // Each line in the header's order: its label and the form of its value.
  const char* const lines[] = {
      "Log file flags: 0x[0-9A-F]+", "Log file: \\\\TMP\\\\NORVIK.LOG", "Binary date: \\w{3} [ 0-9]\\d \\d{4} [0-9:]{8}",
      "Subversion: Log ", "Log start \\(y-m-d h:n:s\\): [-0-9]{10} [0-9:]{8}", "Time zone: -?\\d+\\.\\d\\d",
      "OS version: \\d+\\.\\d+", "OS build: \\d+", "OS Platform: .+", "OS CSD Version: .+", "Platform type: .+",
      "OEM info: .+", "Serial: .*", "AYG shell: 0",
      "Processor architecture: (Intel|MIPS|Alpha|PPC|SHX|Arm|IA64|Alpha64|Unknown \\(\\d+\\))",
      "Page size: [1-9]\\d*", "Min app addr: 0x[0-9A-F]+", "Max app addr: 0x[0-9A-F]{5,}",
      "Active processors mask: 0x[1-9A-F][0-9A-F]*", "Number of processors: [1-9]\\d*", "Processor type: \\d+",
      "Allocation granularity: [1-9]\\d*", "Processor level: \\d+", "Processor revision: 0x[0-9A-F]{4}",
      "Memory load: \\d+%", "Total physical memory: [1-9]\\d*", "Available physical memory: \\d+",
      "Total page file: [1-9]\\d*", "Available page file: \\d+", "Total virtual memory: [1-9]\\d*",
      "Available virtual memory: \\d+", "DEBUG Win version: 0", "Mouse present: 1",
      // The screen is the wizard's, handed over by the program.
      "Screen X: [1-9]\\d*", "Screen Y: [1-9]\\d*", "LogPixels X: [1-9]\\d*", "LogPixels Y: [1-9]\\d*",
      "Bits per pixel: (16|24|32)", "Planes: 1", "Fonts: [1-9]\\d*", "Raster caps: [1-9]\\d*",
      "Curve caps: [1-9]\\d*", "Line caps: [1-9]\\d*", "Polygon caps: [1-9]\\d*", "Text caps: \\d+",
      "Clip caps: [1-9]\\d*"};
  size_t from = 0;
  for (const char* line : lines) {
    std::smatch found;
    const std::string rest = header.substr(from);
    const bool present = std::regex_search(rest, found, std::regex(std::string("\\d{8}: ") + line + "\r\n"));
    ASSERT_TRUE(present) << "no line " << line << " after byte " << from << " in\n" << header;
    from += found.position(0) + found.length(0);
  }
}

}  // namespace
}  // namespace mvtest
