/*
 * Lists serial devices by scanning the device folder, keeping names of a known kind that are
 * character devices, and testing whether a port stands behind each. The survivors are sorted and
 * returned as full paths.
 */
#include "programs/mventora/ports/PortDetection.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {
// The order matters: the index is the sort rank, and index 0 marks the built-in ports.
constexpr const char* kKinds[] = {"ttyS", "ttyUSB", "ttyACM"};

// The kind's index and the number of a name like "ttyUSB3"; false for others.
bool Classify(const std::string& name, int& kind, long& number) {
  for (int k = 2; k >= 0; --k) {
    const std::string prefix = kKinds[k];
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
    char* end = nullptr;
    number = std::strtol(name.c_str() + prefix.size(), &end, 10);
    // strtol also accepts a sign or leading spaces, so the first character must be a digit.
    // "ttyUSB3" gives kind 1, number 3; "ttyS1a" is refused.
    if (*end != '\0' || !std::isdigit(static_cast<unsigned char>(name[prefix.size()]))) return false;
    kind = k;
    return true;
  }
  return false;
}

bool IsCharDevice(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISCHR(s.st_mode);
}

// A UART the kernel knows of has a type other than 0 (unknown).
bool HasUart(const std::string& sysfs, const std::string& name) {
  std::ifstream in(sysfs + "/" + name + "/type");
  int type = 0;
  // A missing or unreadable type file counts as no UART.
  return in >> type && type != 0;
}

bool Opens(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  // There, but another program holds it.
  return errno == EBUSY || errno == EACCES;
}

struct SFound {
  int kind;
  long number;
  std::string path;
};
}  // namespace

std::vector<std::string> DetectSerialPorts(bool open, const SPortPlaces& places) {
  std::vector<SFound> found;
  DIR* folder = opendir(places.devices.c_str());
  if (!folder) return {};
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    int kind = 0;
    long number = 0;
    const std::string path = places.devices + "/" + name;
    if (!Classify(name, kind, number) || !IsCharDevice(path)) continue;
    const bool builtIn = kind == 0;
    // Without opening, "ttyUSB0" is listed at once, while "ttyS4" with type 0 is dropped.
    const bool listed = open ? Opens(path) : !builtIn || HasUart(places.sysfs, name);
    if (listed) found.push_back({kind, number, path});
  }
  closedir(folder);
  std::sort(found.begin(), found.end(), [](const SFound& a, const SFound& b) {
    // Numbers are compared as integers, since text order would put "ttyS10" before "ttyS2".
    return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
  });
  std::vector<std::string> ports;
  for (const SFound& f : found) ports.push_back(f.path);
  return ports;
}
