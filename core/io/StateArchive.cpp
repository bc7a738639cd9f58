/*
 * Builds and parses recovery records in the inherited memory stream. Open must come first: for
 * writing it puts the version header into the buffer, the caller adds fields and Save sends the
 * buffer to the file; for reading it loads the whole file and checks the header before the caller
 * takes the fields in the same order. A failure clears m_ok, and all further field reads and
 * writes fail until Rewind sets it again, so a caller may check once at the end.
 */
#include "core/io/StateArchive.h"

#include <atomic>
#include <bit>
#include <cstring>

#include "core/io/CompanionFileStream.h"
#include "core/io/StrmUtil.h"
#include "core/thread/TickCount.h"
#include "core/text/Version.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"

static_assert(std::endian::native == std::endian::little, "the record files are little-endian");

namespace {
// One source serves all archives; it is atomic so that it can be set while another thread asks
// IsDueForSave.
std::atomic<CStateArchive::IntervalSource> g_intervalSource{nullptr};
}

void CStateArchive::SetIntervalSource(IntervalSource source) { g_intervalSource.store(source); }

CStateArchive::CStateArchive(const std::wstring& path) : m_path(path), m_lastSaveTick(plat::GetTickCount()) {}

CStateArchive::~CStateArchive() {
  // The forced save writes out what the interval held back, with the append choice of the last
  // Save call.
  if (m_mode == kWrite) Save(true, m_append);
}

void CStateArchive::Rewind() {
  Seek(0, STRM_BEGIN, nullptr);
  // The old bytes stay in the buffer; new ones overwrite them, and Save cuts off what is left.
  m_length = 0;
  m_position = 0;
  m_ok = true;
}

bool CStateArchive::IsOk() const {
  if (m_mode == kWrite) return m_ok;
  return m_ok && m_position <= m_length;
}

void CStateArchive::Open(int mode) {
  m_mode = mode;
  Rewind();
  if (mode == kWrite) {
    m_ok = WriteString(kVersion);
    return;
  }
  if (!m_path.empty()) {
    // If the file cannot be opened, m_length stays 0, so reading the header fails and the archive
    // is not ok.
    if (auto file = OpenFileStream(m_path)) {
      CopyStreamAll(file.get(), this);
      uint32_t loaded = 0;
      // The stream position after the copy gives the length, not the stream's size, because a
      // reused buffer may still hold older bytes behind the loaded ones.
      Seek(0, STRM_CURRENT, &loaded);
      m_length = loaded;
      Seek(0, STRM_BEGIN, nullptr);
    }
  }
  std::wstring header;
  if (!ReadString(header) || CompareVersion(header, kVersion, kCompareMajorMinor) != 0) m_ok = false;
}

// A field is copied only when it lies wholly inside the loaded bytes, so a cut
// file never hands half a value to the module.
bool CStateArchive::ReadRaw(void* out, uint32_t size) {
  // The position is compared first so that the unsigned subtraction cannot wrap. With 3 bytes
  // left, a 4-byte field fails and out is not touched.
  const bool fits = m_ok && m_position <= m_length && size <= m_length - m_position;
  m_position += size;
  if (!fits) {
    m_ok = false;
    return false;
  }
  uint32_t got = 0;
  Read(out, size, &got);
  if (got != size) m_ok = false;
  return IsOk();
}

bool CStateArchive::SkipRaw(uint32_t size) {
  if (!m_ok || m_position > m_length || size > m_length - m_position) {
    m_ok = false;
    return false;
  }
  m_position += size;
  return Seek(static_cast<int32_t>(size), STRM_CURRENT, nullptr) == STRM_OK && IsOk();
}

// A count that is negative or larger than what is left marks the file corrupt
// before anything is read or allocated.
bool CStateArchive::ReadCount(int32_t& count, uint32_t unitSize) {
  int32_t n = 0;
  if (!ReadRaw(&n, sizeof n)) return false;
  // With 10 bytes left, a count of 6 two-byte units needs 12 and is refused. The product is taken
  // in 64 bits so that a large count cannot wrap to a small one.
  if (n < 0 || static_cast<uint64_t>(n) * unitSize > GetRemaining()) {
    m_ok = false;
    return false;
  }
  count = n;
  return true;
}

bool CStateArchive::ReadInt(int32_t& value) { return ReadRaw(&value, sizeof value); }
bool CStateArchive::ReadByte(uint8_t& value) { return ReadRaw(&value, sizeof value); }
bool CStateArchive::ReadDouble(double& value) { return ReadRaw(&value, sizeof value); }
bool CStateArchive::ReadFloat(float& value) { return ReadRaw(&value, sizeof value); }
bool CStateArchive::ReadInt64(int64_t& value) { return ReadRaw(&value, sizeof value); }

bool CStateArchive::ReadString(std::wstring& text) {
  int32_t n = 0;
  if (!ReadCount(n, 2)) return false;
  if (n == 0) return IsOk();
  std::string units(static_cast<size_t>(n) * 2, '\0');
  if (!ReadRaw(units.data(), static_cast<uint32_t>(units.size()))) return false;
  text = plat::Utf16LeToWide(units);
  return IsOk();
}

bool CStateArchive::ReadBlob(void* buffer, uint32_t size) {
  int32_t n = 0;
  if (!ReadCount(n, 1)) return false;
  const uint32_t stored = static_cast<uint32_t>(n);
  // A stored blob of 12 bytes read into 8 copies 8 and skips 4, so the next field starts at the
  // right place. A stored blob of 4 fills only the first 4 bytes and leaves the rest of the buffer
  // as it was.
  const uint32_t copied = stored < size ? stored : size;
  if (copied && !ReadRaw(buffer, copied)) return false;
  return stored > copied ? SkipRaw(stored - copied) : IsOk();
}

bool CStateArchive::WriteRaw(const void* data, uint32_t size) {
  m_position += size;
  if (m_ok) {
    uint32_t written = 0;
    if (Write(data, size, &written) != STRM_OK || written != size) m_ok = false;
  }
  return IsOk();
}

bool CStateArchive::WriteInt(int32_t value) { return WriteRaw(&value, sizeof value); }
bool CStateArchive::WriteByte(uint8_t value) { return WriteRaw(&value, sizeof value); }
bool CStateArchive::WriteDouble(double value) { return WriteRaw(&value, sizeof value); }
bool CStateArchive::WriteFloat(float value) { return WriteRaw(&value, sizeof value); }
bool CStateArchive::WriteInt64(const int64_t* value) { return WriteRaw(value, sizeof *value); }

bool CStateArchive::WriteString(const std::wstring& text) {
  const std::string units = plat::WideToUtf16Le(text);
  // The count is in 16-bit units, as ReadString expects: the version text has 8, so the header
  // takes 4 + 16 = 20 bytes.
  const int32_t n = static_cast<int32_t>(units.size() / 2);
  // The result can be ignored because a failure stays in m_ok and makes the next WriteRaw return
  // false.
  WriteRaw(&n, sizeof n);
  return WriteRaw(units.data(), static_cast<uint32_t>(units.size()));
}

bool CStateArchive::WriteBlob(const void* data, uint32_t size) {
  const int32_t n = static_cast<int32_t>(size);
  WriteRaw(&n, sizeof n);
  return WriteRaw(data, size);
}

bool CStateArchive::IsDueForSave() const {
  IntervalSource source = g_intervalSource.load();
  if (!source) return true;
  return TicksSince(m_lastSaveTick) >= source();
}

// A whole rewrite replaces the file atomically, so a crash or power cut during
// the save leaves the previous state; an append goes write-through to the end.
bool CStateArchive::WriteFile(bool append) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  GetBuffer(&data, &size);
  if (!append) return plat::ReplaceFileContent(m_path, data, size) == plat::kFsOk;
  // OPEN_EXISTING creates no file, so an append works only after a whole rewrite has made one.
  CCompanionFileStream file(m_path, plat::OPEN_EXISTING);
  if (!file.IsOpen() || file.Seek(0, STRM_END_POS, nullptr) != STRM_OK) return false;
  uint32_t written = 0;
  return file.Write(data, size, &written) == STRM_OK && written == size;
}

int CStateArchive::Save(bool force, bool append) {
  if (m_mode != kWrite || m_path.empty()) return 0;
  // Kept even when the interval skips this save, because the destructor uses it for the final one.
  m_append = append;
  if (!force && !IsDueForSave()) return 1;
  uint32_t end = 0;
  Seek(0, STRM_CURRENT, &end);
  // Drops the tail of a longer earlier record: after 500 bytes, a rewound record of 300 must not
  // carry 200 old ones into the file.
  SetSize(end);
  const bool written = WriteFile(append);
  if (written) m_length = end;
  // The interval restarts after a failed write too, so unforced saves do not retry at once.
  m_lastSaveTick = plat::GetTickCount();
  // Starting over keeps the next append from repeating these bytes. Rewind writes no version
  // header, so later appended records carry none.
  if (append) Rewind();
  return written ? 1 : 0;
}
