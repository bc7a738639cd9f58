#pragma once
// The binary record stream of the recovery files: a version header, then raw
// little-endian fields in the order the owning module writes them. Records are
// built in memory and written to the file in one piece, at most once per
// recovery interval unless forced.
#include <cstdint>
#include <string>

#include "core/io/StrmHeap.h"

class CStateArchive : public CStrmHeap {
 public:
  enum Mode : int32_t { kRead = 0, kWrite = 1 };

  // The version text every file starts with; files of another major.minor are refused.
  static constexpr const wchar_t* kVersion = L"9.45.001";

  // The recovery interval in milliseconds, asked at every unforced save. Without
  // a source (no settings object) every save writes.
  using IntervalSource = uint32_t (*)();
  static void SetIntervalSource(IntervalSource source);

  explicit CStateArchive(const std::wstring& path);
  ~CStateArchive() override;

  void Open(int mode);
  // 1 when written or skipped by the interval, 0 when the write failed or the
  // archive is not writing to a file.
  int Save(bool force, bool append);
  // An unforced save would write now: owners build their record only then.
  bool IsDueForSave() const;
  void Rewind();
  bool IsOk() const;
  void SetFailed() { m_ok = false; }
  uint32_t GetRemaining() const { return m_position > m_length ? 0 : m_length - m_position; }
  int GetMode() const { return m_mode; }
  bool GetAppend() const { return m_append; }

  bool ReadInt(int32_t& value);
  bool ReadByte(uint8_t& value);
  bool ReadDouble(double& value);
  bool ReadFloat(float& value);
  bool ReadInt64(int64_t& value);
  // A count of 0 leaves the text as it was.
  bool ReadString(std::wstring& text);
  // Copies min(stored, size) bytes and skips the rest of a longer blob.
  bool ReadBlob(void* buffer, uint32_t size);

  bool WriteInt(int32_t value);
  bool WriteByte(uint8_t value);
  bool WriteDouble(double value);
  bool WriteFloat(float value);
  bool WriteInt64(const int64_t* value);
  bool WriteString(const std::wstring& text);
  bool WriteBlob(const void* data, uint32_t size);

 private:
  bool ReadRaw(void* out, uint32_t size);
  bool SkipRaw(uint32_t size);
  bool ReadCount(int32_t& count, uint32_t unitSize);
  bool WriteRaw(const void* data, uint32_t size);
  bool WriteFile(bool append);

  int32_t m_mode = kRead;
  std::wstring m_path;
  uint32_t m_length = 0;
  uint32_t m_position = 0;
  bool m_ok = true;
  uint32_t m_lastSaveTick;
  bool m_append = false;
};
