// A save killed at any moment leaves the old or the new profile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "config/settings/Settings.h"
#include "tests/config/support/profile_files.h"
#include "tests/support/temp_device_root.h"

namespace {

class ProfileKill : public mvtest::TempDeviceRoot {};

void SaveBytes(CSettings& s, const wchar_t* path) { mvtest::SaveSettingsFile(s, path); }

TEST_F(ProfileKill, AKilledSaveLeavesAWholeProfile) {
  MakeHostFile("My Documents/.keep", "");
  const wchar_t* path = L"\\My Documents\\pilot.xml";
  CSettings a(true), b(true);
  b.logger.pilot = std::wstring(5000, L'b');  // a larger file takes longer to write
  SaveBytes(b, path);
  const std::string newer = ReadHostFile("My Documents/pilot.xml");
  SaveBytes(a, path);
  const std::string older = ReadHostFile("My Documents/pilot.xml");
  ASSERT_NE(older, newer);
  for (int round = 0; round < 5; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        SaveBytes(b, path);
        SaveBytes(a, path);
      }
    }
    // Wait until the child has replaced the file at least once, then kill it.
    int status = 0;
    bool alive = true;
    while (alive && ReadHostFile("My Documents/pilot.xml") != newer) alive = waitpid(child, &status, WNOHANG) == 0;
    ASSERT_TRUE(alive) << "the saving child ended by itself";
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    const std::string left = ReadHostFile("My Documents/pilot.xml");
    EXPECT_TRUE(left == older || left == newer) << "round " << round << ": " << left.size() << " bytes";
  }
}

}  // namespace
