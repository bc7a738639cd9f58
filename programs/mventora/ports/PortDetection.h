#pragma once
// The serial ports the port choices offer: the machine's serial devices
// ("ttyS*", "ttyUSB*", "ttyACM*" of the device folder). A USB or modem-class
// port is listed when its device exists; a built-in "ttyS" only when a UART
// stands behind it (the kernel makes many that have none): its sysfs "type"
// is not 0, or, when the ports are to be opened, opening it succeeds. Opening
// is careful (O_NONBLOCK | O_NOCTTY, closed at once) and a port another
// program holds (busy) is listed too.
#include <string>
#include <vector>

struct SPortPlaces {
  std::string devices = "/dev";          // where the device files are
  std::string sysfs = "/sys/class/tty";  // the kernel's tty classes
};

// Sorted by kind, then by number ("ttyS2" before "ttyS10").
std::vector<std::string> DetectSerialPorts(bool open, const SPortPlaces& places = {});
