#pragma once
// A raw log of the bytes exchanged with the instruments ("NMEAIN.LOG",
// "NMEAOUT.LOG"): each line starts with the tick modulo 10^8 as "%08u: ".
// The log is capped: past the cap it is renamed to ".OLD" (replacing the
// previous one) and a new log begins, so it can never fill the card.
#include <cstdint>
#include <memory>
#include <string>

class CStrmFile;

class CRawNmeaLog {
 public:
  static constexpr uint32_t kDefaultCap = 2u << 20;

  CRawNmeaLog();
  ~CRawNmeaLog();
  // Opens or creates path and appends to it.
  bool Open(const std::wstring& path);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  void Append(const uint8_t* bytes, int length, uint32_t tick);

  // Tests use a small cap.
  static void SetCap(uint32_t bytes);

 private:
  void Write(const char* bytes, uint32_t length);
  void Rotate();

  std::wstring m_path;
  std::unique_ptr<CStrmFile> m_file;
  uint64_t m_size = 0;
  bool m_atLineStart = true;
};

// The folder of the raw logs: "NMEALOG" beside the program's folder, else
// "\My Documents\NMEALOG\"; empty when neither exists (then nothing is logged).
std::wstring GetRawLogFolder();
