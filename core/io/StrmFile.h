#pragma once
// A stream over a file of the device file system.
#include <string>

#include "core/io/Strm.h"
#include "platform/os/fs/file.h"

class CStrmFile : public CStrm {
 public:
  // Opens with the handheld's creation disposition, access, sharing and flags.
  CStrmFile(const std::wstring& path, uint32_t disposition, uint32_t access, uint32_t share, uint32_t flags);
  ~CStrmFile() override = default;

  uint32_t Read(void* buffer, uint32_t length, uint32_t* count) override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* count) override;
  uint32_t Seek(int32_t offset, int origin, uint32_t* newPosition) override;
  // Ends the file at size; a position before it is kept, one beyond moves to it.
  uint32_t SetSize(uint32_t size) override;
  uint32_t GetBuffer(uint8_t** data, uint32_t* size) override;
  void* GetHandle() override { return m_file.IsOpen() ? &m_file : nullptr; }
  bool IsOpen() override { return m_file.IsOpen(); }
  bool Flush();
  // The result of the open: 0 or a negative file-system error.
  int GetOpenResult() const { return m_openResult; }

 private:
  plat::File m_file;
  int m_openResult;
};
