/*
 * Writes raw traffic to a size-capped file with a tick stamp before each line. Append cuts its
 * input at '\n' and remembers between calls whether the last piece ended a line, so a line
 * arriving in parts gets one stamp. The size is compared with the cap before a new line, and
 * Rotate then starts a fresh file. While no file is open, Append does nothing.
 */
#include "input/source/RawNmeaLog.h"

#include <atomic>
#include <cstdio>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/io/StrmFile.h"
#include "core/text/FormatText.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"

namespace {
std::atomic<uint32_t> g_cap{CRawNmeaLog::kDefaultCap};

// "NMEAIN.LOG" gives "NMEAIN.OLD"; a path without a dot just gets the ending added.
std::wstring OldName(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  return (dot == std::wstring::npos ? path : path.substr(0, dot)) + L".OLD";
}
}  // namespace

void CRawNmeaLog::SetCap(uint32_t bytes) { g_cap = bytes; }

CRawNmeaLog::CRawNmeaLog() = default;
CRawNmeaLog::~CRawNmeaLog() = default;

bool CRawNmeaLog::Open(const std::wstring& path) {
  Close();
  auto file = std::make_unique<CStrmFile>(path, plat::OPEN_ALWAYS, plat::GENERIC_READ | plat::GENERIC_WRITE,
                                          plat::FILE_SHARE_READ, 0);
  if (!file->IsOpen()) return false;
  uint32_t end = 0;
  // The end position is the size so far, so bytes from earlier runs count towards the cap.
  file->Seek(0, plat::FILE_END, &end);
  m_path = path;
  m_size = end;
  m_file = std::move(file);
  m_atLineStart = true;
  return true;
}

void CRawNmeaLog::Close() { m_file.reset(); }

void CRawNmeaLog::Rotate() {
  // The file is closed before it is renamed, and the old name is freed before the move.
  m_file.reset();
  plat::DeleteFile(OldName(m_path));
  plat::MoveFile(m_path, OldName(m_path));
  m_file = std::make_unique<CStrmFile>(m_path, plat::CREATE_ALWAYS, plat::GENERIC_READ | plat::GENERIC_WRITE,
                                       plat::FILE_SHARE_READ, 0);
  // Without a file the loop in Append ends, so a failed rotation stops the logging until the next
  // Open.
  if (!m_file->IsOpen()) m_file.reset();
  m_size = 0;
}

void CRawNmeaLog::Write(const char* bytes, uint32_t length) {
  if (!m_file) return;
  uint32_t written = 0;
  m_file->Write(bytes, length, &written);
  m_size += written;
}

void CRawNmeaLog::Append(const uint8_t* bytes, int length, uint32_t tick) {
  const char* text = reinterpret_cast<const char*>(bytes);
  int start = 0;
  while (m_file && start < length) {
    int end = start;
    while (end < length && text[end] != '\n') ++end;
    if (end < length) ++end;
    // A piece that continues a line gets neither stamp nor cap check, so the file may pass the cap
    // by the rest of a line.
    if (m_atLineStart) {
      // A new line: the cap is checked only here, so lines stay whole.
      if (m_size >= g_cap) Rotate();
      // The remainder keeps the stamp at eight digits: tick 123456789 is written as "23456789: ".
      const std::string stamp = FormattedText("%08u: ", tick % 100000000u);
      Write(stamp.data(), static_cast<uint32_t>(stamp.size()));
    }
    Write(text + start, static_cast<uint32_t>(end - start));
    m_atLineStart = text[end - 1] == '\n';
    start = end;
  }
}

std::wstring GetRawLogFolder() {
  std::wstring folder;
  if (GetSiblingFolder(L"NMEALOG", folder)) return folder;
  folder = L"\\My Documents\\NMEALOG\\";
  return FolderExists(folder) ? folder : std::wstring();
}
