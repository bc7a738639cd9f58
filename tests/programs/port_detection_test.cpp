// The serial ports offered: the machine's devices of the three kinds, a
// built-in port only with a UART behind it, opened carefully when asked to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "programs/mventora/ports/PortDetection.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// A pseudo-terminal pair; its slave stands in for a serial device.
struct SPty {
  int master = -1;
  std::string slave;
  SPty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
  }
  ~SPty() {
    if (master >= 0) close(master);
  }
};

TEST(PortDetection, TheKindsInNumberOrderBuiltInPortsOnlyWithAUart) {
  const std::string root = mvtest::MakeTempDir("ports");
  const SPortPlaces places{root + "/dev", root + "/sys"};
  fs::create_directories(places.devices);
  SPty ptys[5];
  // Device name -> pty; the built-in ports' sysfs UART type.
  const struct {
    const char* name;
    int pty;
    const char* uartType;
  } devices[] = {{"ttyUSB10", 0, nullptr}, {"ttyUSB2", 1, nullptr}, {"ttyACM0", 2, nullptr},
                 {"ttyS4", 3, "4"},        {"ttyS1", 4, "0"},       {"ttyUSBx", 0, nullptr},
                 {"console", 0, nullptr},  {"ttyS", 0, nullptr}};
  for (const auto& d : devices) {
    ASSERT_FALSE(ptys[d.pty].slave.empty());
    fs::create_symlink(ptys[d.pty].slave, places.devices + "/" + d.name);
    if (d.uartType) {
      fs::create_directories(places.sysfs + "/" + d.name);
      std::ofstream(places.sysfs + "/" + d.name + "/type") << d.uartType << "\n";
    }
  }
  // Not devices: a plain file and a link to nothing (an unplugged adapter).
  std::ofstream(places.devices + "/ttyUSB5") << "x";
  fs::create_symlink(root + "/gone", places.devices + "/ttyACM3");

  const std::string d = places.devices + "/";
  // Listed without opening: a built-in port needs a known UART.
  EXPECT_EQ(DetectSerialPorts(false, places),
            (std::vector<std::string>{d + "ttyS4", d + "ttyUSB2", d + "ttyUSB10", d + "ttyACM0"}));
  // Opened: every device that opens, also a built-in one sysfs calls unknown.
  EXPECT_EQ(DetectSerialPorts(true, places),
            (std::vector<std::string>{d + "ttyS1", d + "ttyS4", d + "ttyUSB2", d + "ttyUSB10", d + "ttyACM0"}));
  EXPECT_TRUE(DetectSerialPorts(true, {root + "/missing", places.sysfs}).empty());
  fs::remove_all(root);
}

}  // namespace
