/*
 * Gets a flight's lines into the IGC file in order and keeps the digest and its mirror in step.
 * WriteLine queues the converted bytes and Flush empties the queue from the front, so a refused
 * line holds back the newer ones. Only when a line is in whole does the digest take it, after
 * which the mirror is rewritten. A failed mirror write does not fail Flush; it leaves the mirror
 * marked stale for the next call.
 */
#include "igc/logger/IgcLineWriter.h"

#include "core/io/CompanionFileStream.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/text/codepage.h"
#include "platform/os/text/text.h"

namespace {
constexpr uint32_t kCodePage = 1252;
}

// Defined here, where CCompanionFileStream is a complete type, as the unique_ptr to it needs for
// deletion.
CIgcLineWriter::CIgcLineWriter() = default;
CIgcLineWriter::~CIgcLineWriter() = default;

bool CIgcLineWriter::Open(const std::wstring& path, const std::wstring& mirrorPath) {
  Close();
  auto file = std::make_unique<CCompanionFileStream>(path, plat::OPEN_EXISTING, mirrorPath.c_str());
  // The member is set only once the file is open and positioned at its end, so after a failure
  // IsOpen stays false.
  if (!file->IsOpen() || file->Seek(0, STRM_END_POS, nullptr) != STRM_OK) return false;
  m_file = std::move(file);
  m_mirrorStale = true;  // the new mirror is empty until the first line
  m_failing = false;
  return true;
}

void CIgcLineWriter::Close() {
  m_file.reset();
  m_queue.clear();
}

std::string CIgcLineWriter::ToFileBytes(const std::wstring& line) {
  std::string bytes;
  if (!plat::WideToMultiByte(kCodePage, line, bytes)) {
    bytes.clear();
    // Text the code page conversion refuses keeps the low byte of each character, so U+0141
    // becomes 0x41, "A"; the record is altered but not lost.
    for (wchar_t c : line) bytes += char(c & 0xFF);
  }
  bytes += "\r\n";
  return bytes;
}

bool CIgcLineWriter::WriteLine(const std::wstring& line) {
  if (line.empty()) return true;
  std::string bytes = ToFileBytes(line);
  if (!m_file) {
    DigestExisting(bytes);
    return true;
  }
  // Worked out before bytes is moved into the queue; it stays empty for a line the digest does not
  // cover.
  std::string digested = IsIgcDigestLine(bytes) ? bytes : std::string();
  m_queue.push_back({std::move(bytes), std::move(digested)});
  return Flush();
}

std::vector<CIgcLineWriter::SWaitingLine> CIgcLineWriter::TakeQueued() {
  std::vector<SWaitingLine> lines(m_queue.begin(), m_queue.end());
  m_queue.clear();
  return lines;
}

void CIgcLineWriter::Requeue(const std::vector<SWaitingLine>& lines) {
  m_queue.insert(m_queue.end(), lines.begin(), lines.end());
}

uint32_t CIgcLineWriter::FileSize() const {
  uint32_t end = 0;
  if (!m_file || m_file->Seek(0, STRM_END_POS, &end) != STRM_OK) return 0;
  return end;
}

void CIgcLineWriter::EndPartialLine(std::string_view partial) {
  std::string whole(partial);
  whole += "\r\n";
  // Only the line end is still to be written, but the digest has to take the whole line, so the
  // two strings differ here.
  m_queue.push_back({"\r\n", IsIgcDigestLine(whole) ? whole : std::string()});
  Flush();
}

bool CIgcLineWriter::Flush() {
  if (!m_file) return m_queue.empty();
  while (!m_queue.empty()) {
    if (!WriteQueued(m_queue.front())) {
      const std::wstring reason = plat::Utf8ToWide(plat::FsErrorText(plat::kFsIoError));
      CutPartialLine(m_queue.front());
      m_lastFailure = reason;
      if (!m_failing && m_failureNotice) m_failureNotice(reason);
      m_failing = true;
      return false;
    }
    // The digest moves on only after the whole line is in the file, and the mirror after the
    // digest; another order could make them cover bytes the file lacks.
    m_digest.Update(m_queue.front().digested);
    m_queue.pop_front();
    m_mirrorStale = true;
    WriteMirror();
  }
  // Catches up on a mirror that failed earlier, even when no line was waiting.
  if (m_mirrorStale) WriteMirror();
  if (m_failing && m_recoveryNotice) m_recoveryNotice();
  m_failing = false;
  return true;
}

// A line is in the file whole or not at all: the bytes a full card took of it
// go again, and the whole line is written once there is room.
void CIgcLineWriter::CutPartialLine(SQueued& line) {
  // A bare line end is not cut: if only its CR went in, the next try goes on with the LF.
  if (line.written == 0 || line.bytes == "\r\n") return;
  uint32_t end = 0;
  if (m_file->Seek(0, STRM_END_POS, &end) != STRM_OK || end < line.written) return;
  // With 12 of 30 bytes taken and the file ending at 1012, it is cut to 1000 and the line starts
  // over. If the cut fails, written stays 12 and the next try appends the other 18.
  if (m_file->SetSize(uint32_t(end - line.written)) == STRM_OK) line.written = 0;
}

bool CIgcLineWriter::WriteQueued(SQueued& line) {
  Probe(kBeforeLine);
  const uint32_t length = uint32_t(line.bytes.size() - line.written);
  uint32_t count = 0;
  const uint32_t result = m_file->Write(line.bytes.data() + line.written, length, &count);
  line.written += count;
  Probe(kAfterLine);
  return result == STRM_OK && line.written == line.bytes.size();
}

bool CIgcLineWriter::WriteMirror() {
  CStrmFile* mirror = m_file->GetCompanion();
  if (!mirror || !mirror->IsOpen()) return false;
  uint8_t digest[kIgcDigestSize], bytes[kIgcMirrorSize];
  m_digest.Current(digest);
  MakeIgcMirror(digest, bytes);
  uint32_t count = 0;
  const bool written = mirror->Seek(0, STRM_BEGIN, nullptr) == STRM_OK &&
                       mirror->Write(bytes, kIgcMirrorSize, &count) == STRM_OK && count == kIgcMirrorSize;
  m_mirrorStale = !written;
  Probe(kAfterMirror);
  return written;
}
