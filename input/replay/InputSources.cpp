/*
 * Builds the input source for a mode number, hands its ownership to the caller and writes back the
 * mode really served.
 */
#include "input/replay/InputSources.h"

#include <atomic>

#include "input/InputSettings.h"
#include "input/reader/ReaderThread.h"
#include "input/replay/NmeaLogSource.h"
#include "input/replay/SimSource.h"
#include "input/source/PortSource.h"
#include "platform/os/fs/fs.h"

namespace {
std::atomic<IgcReplayFactory> g_igcFactory{nullptr};

bool IsFile(const std::wstring& path) {
  if (path.empty()) return false;
  const uint32_t attributes = plat::GetFileAttributes(path);
  return attributes != plat::INVALID_FILE_ATTRIBUTES && !(attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

void SetIgcReplayFactory(IgcReplayFactory factory) { g_igcFactory = factory; }

std::unique_ptr<CInputSource> CreateInputSource(int32_t& mode) {
  // Must run before the switch, so that the changed mode picks the log source there.
  if (mode == reader::kIgcReplay && IsFile(GetInputSettings().nmeaFileName)) mode = reader::kNmeaReplay;
  switch (mode) {
    case reader::kSimulator: return std::make_unique<CSimSource>();
    case reader::kNmeaReplay: return std::make_unique<CNmeaLogSource>();
    case reader::kIgcReplay: {
      // Loaded once, so the test and the call use the same pointer even if another thread
      // registers a factory in between.
      const IgcReplayFactory factory = g_igcFactory.load();
      return factory ? factory() : nullptr;
    }
    // An unknown mode such as 9 gets the port too, and the caller sees kPort.
    default: mode = reader::kPort; return std::make_unique<CPortSource>(L"NMEA");
  }
}
