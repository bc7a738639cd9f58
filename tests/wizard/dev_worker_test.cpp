// The "Dev" worker with the Norvik library and the recorder simulator on a
// pty: the road of a flight download as the pages drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/host/DeviceDll.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tests/wizard/support/job_sink.h"
#include "tools/recorder-sim/norvik/NorvikSimulator.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"
#include "drivers/host/flights/FlightRequest.h"
#include "drivers/host/flights/FlightRows.h"
#include "drivers/host/jobs/DevJobSlot.h"
#include "drivers/host/jobs/DevJobThread.h"
#include "wizard/files/CardCopy.h"
#include "drivers/host/jobs/DevJobs.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

// Runs the job thread against a simulated recorder and compares the files it leaves with stored
// golden ones, byte for byte. A test calls StartWorker, then Open, and from then on puts jobs into
// the slot; the worker carries them out through the loaded library and posts each outcome to the
// sink, where the test waits for it. A flight list is read from the library object after its job,
// and its rows supply the download requests. The slot and the sink are shared between the test,
// the worker and the progress callback.
std::string Golden(const std::string& name) {
  std::ifstream in(FixturesDir() + "/norvik/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DevWorker : public DriverLibraryTest {
 protected:
  // COM5 is the port name that Open asks for. On the card only the root is made, so the Flights
  // folder expected there later has to come from the copy step.
  void SetUp() override {
    DriverLibraryTest::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    fs::create_directories(Host("SDMMC"));
    fs::create_directories(Host("My Documents/Flights"));
  }
  // The order matters: the worker stops before the library is unloaded, so no thread is left
  // inside its code, and the simulator stops last, so it can still answer while the worker ends.
  // The pointers are null when a test failed before creating them.
  void TearDown() override {
    if (m_worker) m_worker->Stop();
    // The target points at members of this fixture and must not outlive them.
    SetDevJobProgressTarget(nullptr, nullptr);
    m_worker.reset();
    m_dll.Unload();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The simulator with two flights (the second one paced when asked), the
  // library loaded with the wizard's callback, the worker running.
  void StartWorker(int paceMs = 0) {
    CNorvikSimulator::Options options;
    options.paceMs = paceMs;
    m_sim = std::make_unique<CNorvikSimulator>(options);
    SampleFlightPlan second;
    second.flightNumber = 2;
    // Seconds since midnight: 50400 is 14:00.
    second.takeoff = 14 * 3600;
    second.pilot = "JANE ROE";
    second.fixes = 700;  // the golden file's flight
    ASSERT_TRUE(m_sim->AddFlight(BuildSampleFlight({})));
    ASSERT_TRUE(m_sim->AddFlight(BuildSampleFlight(second)));
    m_sim->Start(m_pty.Master());
    ASSERT_TRUE(m_dll.Load(nullptr, Install(BinaryDir() + "/drivers/norvik/libNorvik.so", "libNorvik.so")));
    // Set before the worker starts, so that the first progress report already finds the slot and
    // the sink.
    SetDevJobProgressTarget(&m_slot, &m_sink);
    m_dll.SetProgress(&DevJobProgressCallback);
    m_worker = std::make_unique<CDevJobThread>(m_slot, m_dll, m_sink);
    m_worker->SetFlightWritten(&CopyFlightToCard);
    ASSERT_GE(m_worker->Start(), 0);
  }
  // Starts a job and waits for its result.
  std::pair<int, int> Run(int job, const std::wstring& request) {
    // Counted before the start: a quick worker could post its result before a later count, and the
    // wait would then be for a second one.
    const size_t before = m_sink.Results();
    m_slot.Start(job, request);
    return m_sink.WaitResult(before);
  }
  // A failed assertion here leaves only this function; the calling test goes on.
  void Open() {
    ASSERT_EQ(Run(kJobOpen, L"intf=COM5:\r\nparam=19200bps\r\ntimeout=3000"), std::make_pair(0, int(kJobOpen)));
  }
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  std::wstring FlightRequest(const CFlightRow& row) {
    std::wstring request;
    EXPECT_TRUE(BuildFlightRequest(row, L"\\My Documents\\Flights", false, request));
    return request;
  }

  // Members are destroyed in reverse order: the worker goes before the sink, slot and library it
  // was given, and the simulator before the pty it talks through.
  PtyPair m_pty;
  std::unique_ptr<CNorvikSimulator> m_sim;
  CDeviceDll m_dll;
  CDevJobSlot m_slot;
  CTestJobSink m_sink;
  std::unique_ptr<CDevJobThread> m_worker;
};

TEST_F(DevWorker, ListsAndDownloadsTwoFlightsWithTheirCardCopies) {
  StartWorker();
  Open();
  ASSERT_EQ(Run(kJobFlightList, L""), std::make_pair(0, int(kJobFlightList)));
  std::vector<CFlightRow> rows = ParseFlightList(m_dll.GetResultText());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].pilot, L"JANE ROE");
  // 46:36 is 2796 seconds, which fits 700 fixes with 699 gaps of 4 seconds.
  EXPECT_EQ(rows[1].DurationText(), L"00:46:36");
  for (const CFlightRow& row : rows) ASSERT_EQ(Run(kJobFlight, FlightRequest(row)), std::make_pair(0, int(kJobFlight)));
  EXPECT_EQ(ReadHostFile("My Documents/Flights/3B5L1011.IGC"), Golden("3B5L1011.IGC"));
  EXPECT_EQ(ReadHostFile("My Documents/Flights/3B5L1012.IGC"), Golden("3B5L1012.IGC"));
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/3B5L1012.IGC"), Golden("3B5L1012.IGC"));
  // The worker keeps the connection between the jobs.
  EXPECT_EQ(m_slot.GetJob(), kJobIdle);
}

TEST_F(DevWorker, CancelDuringADownloadLeavesNoFileAndTellsThePageSilently) {
  // The pacing stretches the transfer, so the cancel meets a download still under way.
  StartWorker(20);
  Open();
  ASSERT_EQ(Run(kJobFlightList, L""), std::make_pair(0, int(kJobFlightList)));
  const std::vector<CFlightRow> rows = ParseFlightList(m_dll.GetResultText());
  ASSERT_EQ(rows.size(), 2u);
  // Both marks are taken before the start, so results and reports of the earlier jobs are not
  // mistaken for this download's.
  const size_t before = m_sink.Results();
  const size_t reports = m_sink.Progress().size();
  m_slot.Start(kJobFlight, FlightRequest(rows[1]));
  ASSERT_TRUE(m_sink.WaitProgress(10, reports));
  EXPECT_TRUE(m_slot.Cancel());
  // The result carries the cancel's job number and not the flight's.
  EXPECT_EQ(m_sink.WaitResult(before), std::make_pair(int(kDrvCancelled), int(kJobCancel)));
  EXPECT_EQ(m_slot.GetJob(), kJobIdle);
  EXPECT_FALSE(fs::exists(Host("My Documents/Flights/3B5L1012.IGC")));
  EXPECT_FALSE(fs::exists(Host("SDMMC/Flights/3B5L1012.IGC")));
}

TEST_F(DevWorker, AnUnpluggedRecorderGivesAnErrorNotAWait) {
  StartWorker();
  Open();
  // The simulator works on the master end, so it is stopped before that end is closed.
  m_sim->Stop();
  m_pty.CloseMaster();
  // Each job after the line went says so; none waits for a recorder that is gone.
  for (int job : {kJobFlightList, kJobReadDecl}) {
    const std::pair<int, int> result = Run(job, L"");
    EXPECT_LT(result.first, 0);
    // The sink's value for a timeout is negative too and would pass the check above; this one
    // tells it from a real error.
    EXPECT_NE(result.first, -9999) << "no answer";
    EXPECT_EQ(result.second, job);
    EXPECT_EQ(m_slot.GetJob(), kJobIdle);
  }
}

TEST_F(DevWorker, AnEmptyDeclarationNeverReachesTheRecorder) {
  StartWorker();
  Open();
  // Taken after the open, whose own commands would otherwise count.
  const int commands = m_sim->Commands();
  EXPECT_EQ(Run(kJobWriteDecl, L""), std::make_pair(int(kDrvBadText), int(kJobWriteDecl)));
  EXPECT_EQ(m_sim->Commands(), commands);
}

}  // namespace
}  // namespace mvtest
