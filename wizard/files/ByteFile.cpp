/*
 * Reads and writes whole files byte for byte after mapping the device path to a host path; an
 * empty or unmappable path fails before a file is touched.
 */
#include "wizard/files/ByteFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/os/fs/path_map.h"

bool ReadDeviceFile(const std::wstring& path, std::string& bytes) {
  std::string host;
  if (path.empty() || plat::MapDevicePath(path, host) != 0) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool WriteDeviceFile(const std::wstring& path, const std::string& bytes) {
  std::string host;
  if (path.empty() || plat::MapDevicePath(path, host) != 0) return false;
  const std::string temporary = host + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the stream state before the
    // rename replaces the target.
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), host.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}
