#pragma once
// The recorder wizard as the pilot runs it, driven by a script of page
// actions, with the Norvik library beside it and the recorder simulator
// (tools/norvik-sim) on a pseudo-terminal mapped to COM5.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/temp_device_root.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

struct CWizardSettings;

namespace mvtest {

class WizardRun : public TempDeviceRoot {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The simulator serving the two sample flights (the second one long), with
  // its extra options ("--pace" ...); waits until it is up. second: what
  // became of the second flight's memory image (a cut, damage).
  void StartSimulator(const std::vector<std::string>& options = {},
                      const std::function<void(std::vector<uint8_t>&)>& second = nullptr);
  // Pulls the simulator's line as a cable would be.
  void Unplug();
  // Changes the settings file before the run, as an earlier run left it.
  void PresetSettings(const std::function<void(CWizardSettings&)>& change);
  // Starts the wizard headless with the script and more arguments.
  std::unique_ptr<CProgramRun> Start(const std::vector<std::string>& script, std::vector<std::string> arguments = {});
  // Runs it to its end: the exit status; the output in m_output.
  int Run(const std::vector<std::string>& script, const std::vector<std::string>& arguments = {});

  std::string m_output;
  std::unique_ptr<CProgramRun> m_sim;
};

// The simulator's second sample flight, the long one (its image is
// BuildSampleFlight of it).
SampleFlightPlan SecondSampleFlight();

// The wizard in the build tree.
std::string FetchwingPath();
// The script steps that open the simulator's port and wait for the device.
std::vector<std::string> ConnectSteps();

}  // namespace mvtest
