/*
 * Sets up a device root with the recorder library, runs a recorder simulator on COM5 and runs the
 * wizard against it from a script file. A test calls PresetSettings before the wizard starts, and
 * StartSimulator before a script that connects. Simulator and wizard are separate child processes
 * that share the root folder, where the flight images and the script are also written.
 */
#include "tests/programs/support/wizard_run.h"

#include <filesystem>
#include <fstream>

#include "platform/os/fs/device_root.h"
#include "tests/support/idle_clock.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardSettingsStore.h"

namespace mvtest {

namespace fs = std::filesystem;

std::string FetchwingPath() { return BinaryDir() + "/programs/fetchwing/fetchwing"; }

std::vector<std::string> ConnectSteps() { return {"interface COM5:", "wait-next"}; }

void WizardRun::SetUp() {
  // The wizard's and its library's answer limits, and the simulator's, run on
  // the idle clock: a machine too busy to run one of them takes nothing from them.
  UseIdleClock();
  TempDeviceRoot::SetUp();
  fs::create_directories(Host("Program Files/mVentora"));
  fs::create_directories(Host("SDMMC"));
  fs::copy_file(BinaryDir() + "/drivers/norvik/libNorvik.so", Host("Program Files/mVentora/libNorvik.so"));
}

void WizardRun::TearDown() {
  // The simulator is ended before the base class clears up the root it was given.
  m_sim.reset();
  // Undoes what PresetSettings may have set, so that it does not carry over into the next test of
  // the process.
  plat::SetProgramFile(L"");
  TempDeviceRoot::TearDown();
}

SampleFlightPlan SecondSampleFlight() {
  SampleFlightPlan second;
  second.flightNumber = 2;
  // Seconds of the day: 50400, or 14:00.
  second.takeoff = 14 * 3600;
  second.pilot = "JANE ROE";
  second.fixes = 700;
  return second;
}

void WizardRun::StartSimulator(const std::vector<std::string>& options,
                               const std::function<void(std::vector<uint8_t>&)>& change) {
  const SampleFlightPlan second = SecondSampleFlight();
  std::vector<std::string> arguments = {"--root", m_root, "--port", "COM5"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<uint8_t> images[] = {BuildSampleFlight({}), BuildSampleFlight(second)};
  // Only the second image can be altered; the first stays as built, so a test has an intact flight
  // beside a damaged one.
  if (change) change(images[1]);
  for (int i = 0; i < 2; ++i) {
    const std::string path = Host("flight" + std::to_string(i + 1) + ".nvk");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(images[i].data()), images[i].size());
    arguments.push_back(path);
  }
  m_sim = std::make_unique<CProgramRun>(arguments, BinaryDir() + "/tools/norvik-sim/norvik-sim");
  // The terminal's path in the output is the sign that the simulator is up; the wait ends after 20
  // s at the latest.
  ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
}

// Needs a started simulator. The object remains, so its output up to then can still be read.
void WizardRun::Unplug() { m_sim->Kill(); }

void WizardRun::PresetSettings(const std::function<void(CWizardSettings&)>& change) {
  plat::SetProgramFile(L"\\Program Files\\mVentora\\fetchwing");
  CWizardSettingsStore store;
  ASSERT_TRUE(store.Open(L"Skarvel"));
  CWizardSettings settings;
  // Loading first means that settings the change does not touch are saved with the values they
  // had.
  settings.Load(store);
  change(settings);
  settings.Save(store);
  ASSERT_TRUE(store.Close());
}

std::unique_ptr<CProgramRun> WizardRun::Start(const std::vector<std::string>& script, std::vector<std::string> arguments) {
  const std::string path = Host("script.txt");
  std::ofstream out(path);
  for (const std::string& line : script) out << line << "\n";
  // Closed before the start, so that the buffered steps are in the file when the wizard reads it.
  out.close();
  // The fixed arguments go in front, the caller's follow.
  arguments.insert(arguments.begin(), {"--root", m_root, "--headless", "--script", path});
  return std::make_unique<CProgramRun>(arguments, FetchwingPath());
}

int WizardRun::Run(const std::vector<std::string>& script, const std::vector<std::string>& arguments) {
  std::unique_ptr<CProgramRun> run = Start(script, arguments);
  const int status = run->Finish();
  // Copied because the run ends with this function, while tests look at the output afterwards.
  m_output = run->Output();
  return status;
}

}  // namespace mvtest
