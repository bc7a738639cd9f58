#include "programs/mventora/ReceiverRun.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <mutex>
#include <thread>

#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/feeder/NmeaFeeder.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderThread.h"
#include "platform/text.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/FlightLines.h"

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

// Prints the first fix of every minute of flight time.
class CMinutePrinter : public CFixListener {
 public:
  void OnFix(const CGpsFix& fix) override {
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_fixes;
    m_lastFix = std::chrono::steady_clock::now();
    if (fix.quality < fix::kOk || fix.time < 1) return;
    const long minute = std::lround(std::floor(fix.time * 1440));
    if (minute == m_lastMinute) return;
    m_lastMinute = minute;
    std::printf("%s\n", plat::WideToUtf8(FixLine(fix)).c_str());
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

// The feeder's pseudo-terminal becomes the port of the input settings.
bool StartSample(const SReceiverRun& run, CNmeaFeeder& feeder) {
  std::vector<std::string> lines = CNmeaFeeder::ReadLog(run.sample);
  if (lines.empty() || !feeder.Open()) {
    SayError(L"the sample flight " + plat::Utf8ToWide(run.sample) + L" cannot be played");
    return false;
  }
  SInputSettings settings = GetInputSettings();
  settings.comParams = plat::Utf8ToWide(feeder.GetDevicePath()) + L":4800,N,8,1";
  // A recording from before 2019: its dates are right as they are.
  settings.checkGpsDateRollover = false;
  SetInputSettings(settings);
  SFeederOptions options;
  options.speed = run.speed;
  feeder.Start(std::move(lines), options);
  wchar_t speed[32];
  std::swprintf(speed, 32, L"%g", run.speed);
  Say(L"playing " + plat::Utf8ToWide(run.sample) + L" at " + speed + L" times real time on " +
      plat::Utf8ToWide(feeder.GetDevicePath()));
  return true;
}
}  // namespace

int RunReceiver(const SReceiverRun& run, CFixListener* extraListener) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  CNmeaFeeder feeder;
  if (run.playSample && !StartSample(run, feeder)) return 1;
  const std::wstring port = GetInputSettings().comParams;
  if (!run.playSample) Say(L"reading the port " + port);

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
    if (!reported && printer.Quiet() > 6) {
      reported = true;
      Say(L"no GPS data from " + port);
    }
    if (printer.Quiet() < 1) reported = false;
    // The sample has been played and its last fixes are in.
    if (run.playSample && feeder.IsFinished() && printer.Quiet() > 3) break;
  }
  reader.Stop();
  SetInstrumentOutput(nullptr);
  reader.RemoveAllListeners();
  feeder.Stop();
  Say(std::to_wstring(printer.Fixes()) + L" fixes received");
  return 0;
}
