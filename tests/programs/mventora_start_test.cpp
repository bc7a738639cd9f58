// The program's start-up, run as the pilot runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_paths.h"

namespace {

// The first minute of the real flight, so the sample flight the program plays
// without a receiver ends at once.
std::string WriteShortSample(const std::string& folder) {
  std::ifstream in(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
  const std::string path = folder + "/short.nmea";
  std::ofstream out(path);
  std::string line;
  for (int i = 0; i < 45 && std::getline(in, line); ++i) out << line << '\n';
  return path;
}

// Everything the program prints when started on a fresh device root.
std::string RunMventora() {
  const std::string root = mvtest::MakeTempDir("mventora-start");
  const std::string command = mvtest::BinaryDir() + "/programs/mventora/mventora --root " + root +
                              " --sample " + WriteShortSample(root) + " --speed 100 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    output += "exit " + std::to_string(pclose(pipe));
  }
  std::filesystem::remove_all(root);
  return output;
}

TEST(MventoraStart, RegistersTheMagneticModelAndNamesTheHooksStillWaiting) {
  const std::string output = RunMventora();
  EXPECT_NE(output.find("hook magnetic model for the units object: registered\n"), std::string::npos) << output;
  for (const char* hook : {"crash report notifier", "XML error sink", "settings application host",
                           "units text lookup"})
    EXPECT_NE(output.find(std::string("hook ") + hook + ": waiting for "), std::string::npos) << hook;
  EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
}

}  // namespace
