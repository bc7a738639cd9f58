#pragma once
// A whole file mapped read-only into memory.
#include <cstdint>
#include <string_view>

namespace plat {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // 0 or a negative FsResult. An empty file opens with no data and size 0.
  int Open(std::wstring_view devicePath);
  void Close();
  bool IsOpen() const { return m_open; }
  const uint8_t* Data() const { return m_data; }
  uint64_t Size() const { return m_size; }
  // The whole pages before offset are read and done with: their memory goes
  // back to the system (a later read would fetch them from the file again).
  void ReleaseBefore(uint64_t offset);

 private:
  const uint8_t* m_data = nullptr;
  uint64_t m_size = 0;
  uint64_t m_released = 0;  // the pages before it are given back
  bool m_open = false;
};

}  // namespace plat
