/*
 * Plays a sample log through a pseudo-terminal, or reads a given port, and prints a line for the
 * first good fix of a minute and a total at the end. RunReceiver fills the input settings before
 * it starts the Reader, which hands its fixes to the printer. The main loop meanwhile steps the
 * devices and uses the time since the last fix to report missing data and to end a finished
 * sample. A signal ends the run as well.
 */
#include "programs/mventora/SampleFlight.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/feeder/NmeaFeeder.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderThread.h"
#include "platform/text.h"

namespace {
std::atomic<bool> g_stop{false};
// Sets a flag and nothing more, since little else is allowed in a signal handler; the main loop
// looks at it after each 100 ms sleep.
void OnSignal(int) { g_stop = true; }

std::string Coordinate(double radians, char positive, char negative) {
  const double degrees = std::fabs(radians) * 57.29577951308232;
  // Splits into whole degrees and decimal minutes: 0.82 radians is 46.98254 degrees, which prints
  // as 46°58.952'N with 'N' as the positive letter.
  const int whole = static_cast<int>(degrees);
  return FormattedText("%d°%06.3f'%c", whole, (degrees - whole) * 60, radians < 0 ? negative : positive);
}

// Prints the first fix of every minute of flight time.
class CMinutePrinter : public CFixListener {
 public:
  void OnFix(const CGpsFix& fix) override {
    // Fixes come in on the Reader's thread while the main loop asks Quiet, so the count and the
    // time of the last fix are shared under this lock.
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_fixes;
    m_lastFix = std::chrono::steady_clock::now();
    // Tested after the count and the clock, so a fix of poor quality prints nothing but still ends
    // a silence.
    if (fix.quality < fix::kOk || fix.time < 1) return;
    // The time is in days, and a day has 1440 minutes: 45000.5 gives minute 64800720, and further
    // fixes in that minute are skipped.
    const long minute = std::lround(std::floor(fix.time * 1440));
    if (minute == m_lastMinute) return;
    m_lastMinute = minute;
    int h = 0, m = 0, s = 0;
    SplitTimeRounded(fix.time, h, m, s);
    // An unset altitude or speed prints as 0. The factor 3.6 turns m/s into km/h, so 25 gives 90.
    std::printf("%02d:%02d:%02d UTC  %s %s  alt %5.0f m  ground speed %4.0f km/h\n", h, m, s,
                Coordinate(fix.latitude, 'N', 'S').c_str(), Coordinate(fix.longitude, 'E', 'W').c_str(),
                fix.gpsAltitude == fix::kUnset ? 0.0 : fix.gpsAltitude,
                fix.groundSpeed == fix::kUnset ? 0.0 : fix.groundSpeed * 3.6);
    std::fflush(stdout);
  }
  void OnValue(double) override {}
  // Seconds since the last fix (since the start before one came).
  double Quiet() {
    std::lock_guard<std::mutex> guard(m_lock);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_lastFix).count();
  }
  long Fixes() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fixes;
  }

 private:
  std::mutex m_lock;
  long m_lastMinute = -1;
  long m_fixes = 0;
  std::chrono::steady_clock::time_point m_lastFix = std::chrono::steady_clock::now();
};
}  // namespace

int RunReceiver(const SReceiverRun& run, CFixListener* extraListener) {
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
  // For a device "/dev/pts/3" at 4800 baud this gives "/dev/pts/3:4800,N,8,1".
  settings.comParams = plat::Utf8ToWide(device) + L":" + std::to_wstring(run.baud) + L",N,8,1";
  SetInputSettings(settings);

  CMinutePrinter printer;
  CReaderThread reader(reader::kPort);
  reader.AddListener(&printer);
  if (extraListener) reader.AddListener(extraListener);
  SetInstrumentOutput(&reader);
  reader.Start();
  bool reported = false;
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (CDeviceManager* devices = GetDeviceManager()) devices->Step(0);
    // Said once for each silence of more than 6 s; the flag is cleared below when a fix less than
    // 1 s old is seen.
    if (!reported && printer.Quiet() > 6) {
      reported = true;
      std::printf("mVentora: no GPS data from %s\n", device.c_str());
      std::fflush(stdout);
    }
    if (printer.Quiet() < 1) reported = false;
    // The sample has been played and its last fixes are in.
    if (run.port.empty() && feeder.IsFinished() && printer.Quiet() > 3) break;
  }
  // The Reader stops first, so its listeners are removed when it no longer runs, and the feeder
  // goes last, after the Reader has finished with its device.
  reader.Stop();
  SetInstrumentOutput(nullptr);
  reader.RemoveAllListeners();
  feeder.Stop();
  std::printf("mVentora: %ld fixes received\n", printer.Fixes());
  return 0;
}
