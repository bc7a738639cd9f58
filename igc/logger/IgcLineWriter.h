#pragma once
// The one writer of a logged flight's lines: converts each record to the
// file's 8-bit text, feeds the running digest, writes it to the IGC file and
// then the digest's mirror to the mirror file. The digest and the mirror only
// ever cover bytes that reached the file: a line the file refused stays
// queued, whole, and is written again before anything newer; the part of it
// a full card took is cut off again, so the file always ends on a whole line.
//
// Threads: the owner serialises every call (the logger's file lock).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "igc/security/IgcSecurity.h"

class CCompanionFileStream;

class CIgcLineWriter {
 public:
  enum Stage { kBeforeLine, kAfterLine, kAfterMirror };
  // A line the file has not taken whole: its bytes, what the digest takes
  // once they are in, and how many of them the file holds already.
  struct SWaitingLine {
    std::string bytes;
    std::string digested;
    size_t written = 0;
  };

  CIgcLineWriter();
  ~CIgcLineWriter();

  // The existing IGC file, written at its end, and its mirror created anew.
  bool Open(const std::wstring& path, const std::wstring& mirrorPath);
  // Closes both files; lines still queued are dropped (the caller flushed).
  void Close();
  bool IsOpen() const { return m_file != nullptr; }

  // A new digest for a new file.
  void ResetDigest() { m_digest.Init(); }
  // Covered lines of a file being continued: bytes already in the file.
  void DigestExisting(std::string_view line) {
    if (IsIgcDigestLine(line)) m_digest.Update(line);
  }
  const CIgcDigest& GetDigest() const { return m_digest; }
  void SetDigest(const CIgcDigest& digest) { m_digest = digest; }
  // Ends a last line that a stop cut short (the file holds partial without
  // its line end), so the next line starts on a line of its own.
  void EndPartialLine(std::string_view partial);

  // One record (lines separated by CR LF; CR LF is added). Without a file
  // only the digest takes it. False when the file did not take all of it
  // yet: it is queued and retried.
  bool WriteLine(const std::wstring& line);
  // Writes what is queued; true when nothing is left.
  bool Flush();
  bool HasQueued() const { return !m_queue.empty(); }
  // The waiting lines, oldest first; taken out (a stop keeps them elsewhere),
  // or put back at the end of the queue (a start takes them up again).
  std::vector<SWaitingLine> TakeQueued();
  void Requeue(const std::vector<SWaitingLine>& lines);
  // The open file's size in bytes; 0 without one.
  uint32_t FileSize() const;

  // Told of a failed write with the host's reason (once until a write
  // succeeds again), and when the queue has been written after a failure.
  void SetFailureNotice(std::function<void(const std::wstring&)> notice) { m_failureNotice = std::move(notice); }
  void SetRecoveryNotice(std::function<void()> notice) { m_recoveryNotice = std::move(notice); }
  bool IsFailing() const { return m_failing; }
  const std::wstring& GetLastFailure() const { return m_lastFailure; }
  // Called around each line and mirror write, for tests that stop the
  // program at exact moments.
  void SetWriteProbe(std::function<void(Stage)> probe) { m_probe = std::move(probe); }

  // The line's bytes as the file holds them (code page 1252, CR LF added).
  static std::string ToFileBytes(const std::wstring& line);

 private:
  using SQueued = SWaitingLine;
  bool WriteQueued(SQueued& line);
  void CutPartialLine(SQueued& line);
  bool WriteMirror();
  void Probe(Stage stage) {
    if (m_probe) m_probe(stage);
  }

  CIgcDigest m_digest;
  std::unique_ptr<CCompanionFileStream> m_file;
  std::deque<SQueued> m_queue;
  bool m_mirrorStale = false;
  bool m_failing = false;
  std::wstring m_lastFailure;
  std::function<void(const std::wstring&)> m_failureNotice;
  std::function<void()> m_recoveryNotice;
  std::function<void(Stage)> m_probe;
};
