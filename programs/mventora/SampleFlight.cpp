#include "programs/mventora/SampleFlight.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"
#include "flight/notify/NoticeEcho.h"
#include "flight/notify/NotifyQueue.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/feeder/NmeaFeeder.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderThread.h"
#include "input/reader/ReceiverWatch.h"
#include "platform/text.h"

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

std::string Coordinate(double radians, char positive, char negative) {
  const double degrees = std::fabs(radians) * 57.29577951308232;
  const int whole = static_cast<int>(degrees);
  return FormattedText("%d°%06.3f'%c", whole, (degrees - whole) * 60, radians < 0 ? negative : positive);
}

// Prints the first fix of every minute of flight time.
class CMinutePrinter : public CFixListener {
 public:
  void OnFix(const CGpsFix& fix) override {
    if (fix.quality < fix::kOk || fix.time < 1) return;
    const long minute = std::lround(std::floor(fix.time * 1440));
    if (minute == m_lastMinute.exchange(minute)) return;
    int h = 0, m = 0, s = 0;
    SplitTimeRounded(fix.time, h, m, s);
    std::printf("%02d:%02d:%02d UTC  %s %s  alt %5.0f m  ground speed %4.0f km/h\n", h, m, s,
                Coordinate(fix.latitude, 'N', 'S').c_str(), Coordinate(fix.longitude, 'E', 'W').c_str(),
                fix.gpsAltitude == fix::kUnset ? 0.0 : fix.gpsAltitude,
                fix.groundSpeed == fix::kUnset ? 0.0 : fix.groundSpeed * 3.6);
    std::fflush(stdout);
  }
  void OnValue(double) override {}

 private:
  std::atomic<long> m_lastMinute{-1};
};
}  // namespace

int RunReceiver(const SReceiverRun& run, CNotifyQueue* notifications) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  CNmeaFeeder feeder;
  std::string device = run.port;
  SInputSettings settings;
  if (device.empty()) {
    std::vector<std::string> lines = CNmeaFeeder::ReadLog(run.sample);
    if (lines.empty() || !feeder.Open()) {
      std::fprintf(stderr, "mVentora: the sample flight %s cannot be played\n", run.sample.c_str());
      return 1;
    }
    device = feeder.GetDevicePath();
    // A recording from before 2019: its dates are right as they are.
    settings.checkGpsDateRollover = false;
    SFeederOptions options;
    options.speed = run.speed;
    feeder.Start(std::move(lines), options);
    std::printf("mVentora: playing %s at %g times real time on %s\n", run.sample.c_str(), run.speed, device.c_str());
  }
  settings.comParams = plat::Utf8ToWide(device) + L":" + std::to_wstring(run.baud) + L",N,8,1";
  SetInputSettings(settings);

  CMinutePrinter printer;
  CReceiverWatch watch;
  CReaderThread reader(reader::kPort);
  reader.AddListener(&printer);
  reader.AddListener(&watch);
  if (notifications) reader.AddListener(notifications);
  SetInstrumentOutput(&reader);
  reader.Start();
  std::unique_ptr<CNoticeEcho> echo(notifications ? new CNoticeEcho(*notifications) : nullptr);
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (CDeviceManager* devices = GetDeviceManager()) devices->Step(0);
    // The pilot's notices ("No GPS data!" with the reason) as lines.
    if (const std::wstring notice = echo ? echo->Poll() : L""; !notice.empty()) {
      std::printf("mVentora: %s\n", plat::WideToUtf8(notice).c_str());
      std::fflush(stdout);
    }
    // The sample has been played and its last fixes are in.
    if (run.port.empty() && feeder.IsFinished() && watch.GetSilentMs() > 3000) break;
  }
  reader.Stop();
  SetInstrumentOutput(nullptr);
  reader.RemoveAllListeners();
  feeder.Stop();
  std::printf("mVentora: %llu fixes received\n", static_cast<unsigned long long>(watch.GetFixCount()));
  return 0;
}
