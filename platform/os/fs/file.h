#pragma once
// An open file of the device file system, with the handheld's open modes:
// access (read/write), sharing, creation disposition and write-through.
#include <cstdint>
#include <string_view>

namespace plat {

inline constexpr uint32_t GENERIC_READ = 0x80000000u;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000u;
inline constexpr uint32_t FILE_SHARE_READ = 1;
inline constexpr uint32_t FILE_SHARE_WRITE = 2;
inline constexpr uint32_t CREATE_NEW = 1;
inline constexpr uint32_t CREATE_ALWAYS = 2;
inline constexpr uint32_t OPEN_EXISTING = 3;
inline constexpr uint32_t OPEN_ALWAYS = 4;
inline constexpr uint32_t TRUNCATE_EXISTING = 5;
inline constexpr uint32_t FILE_FLAG_WRITE_THROUGH = 0x80000000u;
inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;

// Times count 100 ns since 1601-01-01 UTC, as the handheld's file times do.
using FileTime = uint64_t;

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // 0 or a negative FsResult. Without FILE_SHARE_READ the file is held
  // exclusively: no other open of it succeeds (kFsBusy) until it is closed.
  int Open(std::wstring_view devicePath, uint32_t access, uint32_t share, uint32_t disposition,
           uint32_t flags = 0);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // True when OPEN_ALWAYS/CREATE_ALWAYS found the file already there.
  bool Existed() const { return m_existed; }

  // Transfers as much as possible; count receives the bytes moved. 0 or negative.
  int Read(void* buffer, uint32_t length, uint32_t* count);
  int Write(const void* buffer, uint32_t length, uint32_t* count);
  // The new position, or a negative FsResult (also for a negative result position).
  int64_t Seek(int64_t offset, int origin);
  int SetEndOfFile();
  int Flush();
  int64_t GetSize() const;
  int GetTimes(FileTime* creation, FileTime* access, FileTime* write) const;
  int SetTimes(const FileTime* creation, const FileTime* access, const FileTime* write);

 private:
  int m_fd = -1;
  bool m_existed = false;
};

}  // namespace plat
