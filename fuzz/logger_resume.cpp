// Taking a flight up again after a stop, with a damaged state or flight file.
// First byte even: a sound state names the flight file, whose bytes are the
// rest of the input (the mirror gone, so nothing checks the lines first).
// Odd: the rest is the state file itself, naming what it likes. Either way
// the logger decides to continue or not, and then finishes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "core/io/StateArchive.h"
#include "igc/logger/IgcLogger.h"
#include "input/fix/GpsFix.h"
#include "platform/os/fs/device_root.h"

namespace {
class CResumeHost : public CIgcLoggerHost {
 public:
  SIgcLoggerSettings GetSettings() override {
    SIgcLoggerSettings s;
    s.hasSettings = true;
    s.folderFlights = L"\\Flights\\";
    s.recoverFolder = L"\\Recover\\";
    s.reader = 1;
    return s;
  }
  void SetPermanentOn(bool) override {}
  bool IsCountdownShown() override { return false; }
  bool GetAverageVario(double&) override { return false; }
  bool CollectStatistics(CFlightStats&, const CGpsFix&) override { return false; }
  void PostCountdown(int, bool) override {}
  void PostEventMarked() override {}
  void PostWriteFailure(const std::wstring&) override {}
  void PostWriteRecovered() override {}
  void PostNoFileName() override {}
  void PostCannotCreate(const std::wstring&, const std::wstring&) override {}
};

void WriteSoundState(const std::wstring& path) {
  CStateArchive a(path);
  a.Open(CStateArchive::kWrite);
  a.WriteByte(1);
  a.WriteDouble(45415.4);
  a.WriteString(L"B100140");
  a.WriteString(L"\\Flights\\flight.igc");
  a.WriteInt(0);
  a.WriteInt(45415);
  a.WriteInt(1);
  a.WriteDouble(45415.41);
  a.WriteDouble(0);
  a.WriteByte(1);
  a.WriteByte(0);
  a.WriteByte(0);
  CGpsFix header;
  header.time = 45415.4;
  a.WriteBlob(&header, sizeof header);
  a.WriteDouble(0);
  a.Save(true, false);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    const auto dir = mvfuzz::ScratchFolder("mv_fuzz_logger_resume");
    std::filesystem::create_directories(dir);
    plat::SetDeviceRoot(dir.string());
    return dir;
  }();
  if (size == 0) return 0;
  std::filesystem::remove_all(root / "Recover");
  std::filesystem::remove_all(root / "Flights");
  std::filesystem::create_directories(root / "Recover");
  std::filesystem::create_directories(root / "Flights");
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const auto restSize = static_cast<std::streamsize>(size - 1);
  if (data[0] % 2 == 0) {
    WriteSoundState(L"\\Recover\\mqv_loger.rcv");
    std::ofstream(root / "Flights" / "flight.igc", std::ios::binary).write(rest, restSize);
  } else {
    std::ofstream(root / "Recover" / "mqv_loger.rcv", std::ios::binary).write(rest, restSize);
    std::ofstream(root / "Flights" / "flight.igc", std::ios::binary)
        << "AXQW001\r\nHFDTE030524\r\nB1001404800000N01000000EA0050000500\r\n";
  }
  CResumeHost host;
  CIgcLogger logger(host);
  logger.RestoreState();
  logger.Finish(false);
  return 0;
}
