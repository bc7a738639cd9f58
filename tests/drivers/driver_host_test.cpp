// The host side of the driver libraries: the folder scan with its safety
// rules, the calls with the grow-and-retry buffer and byte lengths, the
// cache, and a download from the Norvik library end to end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"

#include "core/thread/LogFile.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DeviceDllList.h"
#include "drivers/host/DeviceOperations.h"
#include "drivers/host/DllCache.h"
#include "drivers/host/StorageCards.h"
#include "drivers/host/jobs/DevJobSlot.h"
#include "drivers/host/jobs/DevJobThread.h"
#include "drivers/host/jobs/DevJobs.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "core/io/StrmMem.h"
#include "tools/recorder-sim/tessar/TessarSimulator.h"
#include <cmath>
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/wizard/support/job_sink.h"
#include "tools/recorder-sim/norvik/NorvikSimulator.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

namespace mvtest {
namespace {
namespace fs = std::filesystem;

// The fake library's own switches, reached through the same loaded module.
class FakeControl {
 public:
  explicit FakeControl(const std::wstring& path) : m_module(plat::LoadLibrary(path)) {
    Call<void (*)()>("FakeReset")();
  }
  ~FakeControl() { plat::FreeLibrary(m_module); }
  void Set(const char* key, int value) { Call<void (*)(const char*, int)>("FakeSet")(key, value); }
  int Get(const char* key) { return Call<int (*)(const char*)>("FakeGet")(key); }
  std::string Text(const char* key) { return Call<const char* (*)(const char*)>("FakeText")(key); }

 private:
  template <typename Fn>
  Fn Call(const char* name) {
    return reinterpret_cast<Fn>(plat::GetProcAddress(m_module, name));
  }
  plat::HMODULE m_module;
};

class DriverHost : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora.exe");
    fs::create_directories(Host("TMP"));
    InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  }
  std::wstring InstallFake(const std::string& name = "Fake.dll") const {
    return Install(BinaryDir() + "/tests/libs/libmv_fake_host_driver.so", name);
  }
  std::wstring InstallNorvik() const { return Install(BinaryDir() + "/drivers/norvik/libNorvik.so", "libNorvik.so"); }
  static const SDeviceDllEntry* Named(const std::vector<SDeviceDllEntry>& entries, const std::wstring& tail) {
    for (const SDeviceDllEntry& e : entries)
      if (e.path.size() >= tail.size() && e.path.compare(e.path.size() - tail.size(), tail.size(), tail) == 0) return &e;
    return nullptr;
  }
};

TEST_F(DriverHost, TheScanListsNorvikAndRefusesUnsafeAndInterfacelessLibraries) {
  InstallNorvik();
  InstallFake();
  Install(BinaryDir() + "/tests/libs/libmv_sample_library.so", "Sample.dll");  // no driver interface
  Install(BinaryDir() + "/tests/libs/libmv_test_nodesc_driver.so", "NoDesc.dll");
  const std::wstring open = InstallFake("Open.dll");
  fs::permissions(Host("Program Files/mVentora/Open.dll"), fs::perms::others_write | fs::perms::group_write,
                  fs::perm_options::add);
  const bool root = ::geteuid() == 0;
  if (root) {
    InstallFake("Foreign.dll");
    ASSERT_EQ(::chown(Host("Program Files/mVentora/Foreign.dll").c_str(), 4321, 4321), 0);
  }
  // A library outside the program's folder is never looked at.
  fs::create_directories(Host("My Documents"));
  fs::copy_file(BinaryDir() + "/tests/libs/libmv_fake_host_driver.so", Host("My Documents/Elsewhere.dll"));

  CDeviceDllList list;
  list.StartBackgroundInit();
  ASSERT_TRUE(list.WaitLoaded(60000));
  const std::vector<SDeviceDllEntry> entries = list.GetEntries();
  ASSERT_EQ(entries.size(), 2u) << "Norvik and Fake only";
  const SDeviceDllEntry* norvik = Named(entries, L"libNorvik.so");
  ASSERT_NE(norvik, nullptr);
  EXPECT_FALSE(norvik->desc.empty());
  EXPECT_NE(norvik->intf.find(L"COM"), std::wstring::npos);
  EXPECT_TRUE(norvik->operations & (1u << devop::kReadFlight));
  EXPECT_FALSE(norvik->operations & (1u << devop::kReset));
  ASSERT_NE(Named(entries, L"Fake.dll"), nullptr);

  const std::vector<std::wstring> refused = list.GetRefused();
  ASSERT_EQ(refused.size(), root ? 2u : 1u);
  EXPECT_NE(refused[0].find(L"writable by others"), std::wstring::npos);
  std::string log;
  ASSERT_EQ(plat::ReadFileContent(GetLogFilePath(), log), plat::kFsOk);
  EXPECT_NE(log.find("Open.dll refused: writable by others"), std::string::npos) << log;
  if (root) EXPECT_NE(log.find("Foreign.dll refused: owned by another user"), std::string::npos) << log;
  EXPECT_EQ(list.GetCache().GetCount(), 2);
  EXPECT_FALSE(list.GetCache().GetPreloadedPath().empty());
}

// A held scan loads nothing until the list is asked for; the first wait
// starts it and gets the whole list.
TEST_F(DriverHost, AHeldScanStartsAtTheFirstWait) {
  InstallFake("A.dll");
  CDeviceDllList list;
  list.HoldBackgroundInit();
  EXPECT_TRUE(list.IsHeld());
  EXPECT_FALSE(list.IsLoaded());
  EXPECT_EQ(list.GetCache().GetCount(), 0);
  ASSERT_TRUE(list.WaitLoaded(60000));
  EXPECT_FALSE(list.IsHeld());
  EXPECT_EQ(list.GetCount(), 1);
  list.Shutdown();
}

TEST_F(DriverHost, TheListIsPublishedWholeWhenTheScanEnds) {
  InstallFake("A.dll");
  InstallFake("B.dll");
  CDeviceDllList list;
  std::mutex lock;
  std::condition_variable changed;
  int asked = 0;
  bool go = false;
  // The scan asks whether to stop before each file: after the first one it
  // waits while the list is read from here.
  std::thread scan([&] {
    list.ScanAll([&] {
      std::unique_lock<std::mutex> guard(lock);
      if (++asked == 2) {
        changed.notify_all();
        changed.wait(guard, [&] { return go; });
      }
      return false;
    });
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return asked >= 2; });
  }
  EXPECT_EQ(list.GetCount(), 0) << "a half-made list is never seen";
  EXPECT_FALSE(list.IsLoaded());
  {
    std::lock_guard<std::mutex> guard(lock);
    go = true;
  }
  changed.notify_all();
  scan.join();
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.IsLoaded());
}

TEST_F(DriverHost, DevCloseFollowsOnlyASuccessfulOpen) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  {
    CDeviceDll dll;
    ASSERT_TRUE(dll.Load(nullptr, path));
    dll.Unload();  // never opened
  }
  EXPECT_EQ(fake.Get("closeCalls"), 0);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));
  fake.Set("openResult", -5);
  EXPECT_EQ(dll.Open(L"intf=COM1:"), -5);
  dll.Close();
  EXPECT_EQ(fake.Get("closeCalls"), 0);
  fake.Set("openResult", 0);
  EXPECT_EQ(dll.Open(L"intf=COM1:"), 0);
  EXPECT_GE(dll.GetBufferCapacity(), 250000);
  dll.Unload();
  EXPECT_EQ(fake.Get("closeCalls"), 1);
  EXPECT_LT(dll.GetBufferCapacity(), 250000);  // back to the idle size
}

TEST_F(DriverHost, TextsGoOutWithTheirByteLengthInAMultiByteCodePage) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));
  dll.Text().SetLocale(1041);  // Japanese: two bytes a character
  const std::wstring request = L"intf=COM1:;pilot=\u5c71\u7530";
  ASSERT_EQ(dll.Open(request), 0);
  const std::string received = fake.Text("open");
  EXPECT_EQ(fake.Get("openLength"), static_cast<int>(received.size()));
  EXPECT_GT(received.size(), request.size());
  EXPECT_EQ(dll.Text().FromLibrary(received.c_str()), request);
}

TEST_F(DriverHost, AShortBufferGrowsOnceAndTheCallIsRepeatedOnce) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));
  ASSERT_EQ(dll.Open(L"intf=COM1:"), 0);
  fake.Set("listNeeded", 300000);
  EXPECT_EQ(dll.ReadFlightList(), 0);
  EXPECT_EQ(fake.Get("listCalls"), 2);
  EXPECT_GE(dll.GetBufferCapacity(), 300000);
  EXPECT_EQ(dll.GetResultText().size(), 300000u);  // terminated by the host at needed
  fake.Set("listAlwaysShort", 1);
  fake.Set("listNeeded", 400000);
  EXPECT_EQ(dll.ReadFlightList(), -6);
  EXPECT_EQ(fake.Get("listCalls"), 4);
}

TEST_F(DriverHost, AFlightRequestIsCopiedInAgainForTheRetry) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));  // not opened: the idle buffer is too small for the answer
  EXPECT_EQ(dll.ReadFlight(L"flid=3"), 0);
  EXPECT_EQ(fake.Get("flightCalls"), 2);
  EXPECT_EQ(fake.Text("flights"), "flid=3;flid=3;");
  EXPECT_EQ(dll.GetResultText(), std::wstring(200000, L'B'));
}

// The "Dev" worker calls the library again while the dialog still reads the
// answer of the job before: the dialog gets one whole answer or the other.
TEST_F(DriverHost, TheLastAnswerIsReadWholeWhileTheWorkerCallsTheLibraryAgain) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));
  ASSERT_EQ(dll.Open(L"intf=COM1:"), 0);
  const std::wstring caps = dll.GetResultText(), info = L"dev=Fake\r\nsn=42", list(100, L'L');
  std::atomic<int> reads{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // Until the dialog has read a good many answers in between.
    for (int i = 0; i < 100 || reads.load() < 50; ++i) {
      dll.ReadInfo();
      dll.ReadFlightList();
    }
    done = true;
  });
  int torn = 0;
  while (!done.load()) {
    const std::wstring text = dll.GetResultText();
    if (text != caps && text != info && text != list) ++torn;
    ++reads;
  }
  worker.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(dll.GetResultText(), list);
}

// The recorder was lost and the dialog cancels while the worker asks the
// library for its status: the slot is idle then, the library the dialog's
// again (it may load another), and the worker opens nothing any more.
CDevJobSlot* g_cancelledSlot = nullptr;

TEST_F(DriverHost, ACancelDuringTheKeepAliveLeavesTheLibraryToTheDialog) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));
  CDevJobSlot slot;
  CTestJobSink sink;
  CDevJobThread worker(slot, dll, sink);  // its steps run here, one by one
  slot.Start(kJobOpen, L"intf=COM1:");
  worker.RunJob();
  ASSERT_EQ(slot.GetJob(), kJobKeepAlive);
  g_cancelledSlot = &slot;
  // The dialog's cancel comes while DevStatus runs; it waits no longer here.
  dll.SetProgress([](int, int, int) {
    g_cancelledSlot->Cancel({}, 0);
    return 0;
  });
  fake.Set("statusReports", 1);
  fake.Set("statusResult", -1);
  const int opens = fake.Get("openCalls");
  worker.RunJob();
  EXPECT_EQ(fake.Get("openCalls"), opens);
  EXPECT_EQ(slot.GetJob(), kJobIdle);
}

TEST_F(DriverHost, InfoWithoutADeviceNameSaysUnknownAndCapabilitiesPickTheOperations) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  fake.Set("infoWithDev", 0);
  fake.Set("waypointsWithTasks", 1);
  ASSERT_TRUE(dll.Load(nullptr, path));
  EXPECT_EQ(dll.ReadInfo(), 0);
  EXPECT_EQ(dll.GetInfoText(), L"dev=Unknown\r\nsn=Unknown");
  EXPECT_TRUE(dll.Offers(devop::kReadWaypointsAndTasks));
  EXPECT_TRUE(dll.Offers(devop::kWriteWaypointsAndTasks));
  EXPECT_FALSE(dll.Offers(devop::kReadWaypoints));
  EXPECT_FALSE(dll.Offers(devop::kReadTasks));
  EXPECT_TRUE(dll.Offers(devop::kReadFlight));
  EXPECT_FALSE(dll.Offers(devop::kReset));
  EXPECT_EQ(dll.GetLimits().maxWaypoints, 100);
  EXPECT_EQ(dll.GetLimits().maxRoutes, INT32_MAX);
  EXPECT_EQ(dll.GetLimits().allowedChars, L"ABC");
  EXPECT_EQ(dll.Waypoints().GetNameFormat().maxWaypoints, 100) << "the container carries the limits";
  EXPECT_EQ(dll.Waypoints().GetNameFormat().allowedChars, L"ABC");
  EXPECT_EQ(GetOperationName(devop::kReadFlight), L"Download flights from device");
  EXPECT_EQ(GetOperationName(devop::kCaps3000), L"");
  const std::wstring noIntfPath = InstallFake("NoIntf.dll");
  FakeControl noIntfFake(noIntfPath);
  noIntfFake.Set("withIntf", 0);
  CDeviceDll noIntf;
  EXPECT_FALSE(noIntf.Load(nullptr, noIntfPath));
}

// What a library answers to a waypoint or route read, through the containers:
// its own error as it is, a text without waypoints (or routes) as -1005 with
// both containers left empty.
TEST_F(DriverHost, WaypointAndRouteReadsFillTheContainersOrEmptyThem) {
  const std::wstring path = InstallFake();
  FakeControl fake(path);
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, path));
  struct Case {
    int answer;
    bool routes;
    int result;
    int32_t waypoints;
  };
  const Case cases[] = {
      {0, false, -21, 0}, {1, false, 0, 1}, {1, true, -1005, 0}, {2, false, -1005, 0}, {2, true, -1005, 0},
  };
  for (const Case& c : cases) {
    // A read always starts from empty containers.
    fake.Set("waypointAnswer", 1);
    ASSERT_EQ(dll.ReadWaypoints(), 0);
    fake.Set("waypointAnswer", c.answer);
    EXPECT_EQ(c.routes ? dll.ReadRoutes() : dll.ReadWaypoints(), c.result) << c.answer << c.routes;
    EXPECT_EQ(dll.Waypoints().GetCount(), c.waypoints) << c.answer << c.routes;
    EXPECT_EQ(dll.Routes().GetCount(), 0) << c.answer << c.routes;
  }
}

// Waypoints and routes from a CUP file go to the receiver through the
// containers and come back into them: each waypoint once, with its position,
// the routes with their points.
TEST_F(DriverHost, WaypointsAndRoutesGoThroughTheContainersToTheReceiverAndBack) {
  PtyPair pty;
  ASSERT_TRUE(pty.MapAs(L"COM5"));
  CTessarSimulator sim{CTessarSimulator::Options{}};
  sim.Start(pty.Master());
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(nullptr, Install(BinaryDir() + "/drivers/tessar/libTessar.so", "Tessar.dll")));
  ASSERT_EQ(dll.Open(L"intf=COM5:\r\nparam=9600bps"), 0);
  const std::string source =
      "name,code,country,lat,lon,elev,style\r\n"
      "\"Home\",,DE,4630.000N,00715.000E,500.0m,5\r\n"
      "\"Turn-1\",,,4645.500N,00730.250E,1000.0m,1\r\n"
      "\"Peak\",,,3523.300S,14703.300E,1523.0m,7\r\n"
      "-----Related Tasks-----\r\n"
      "\"Hike\",\"???\",\"Home\",\"Turn-1\",\"Peak\",\"???\"\r\n";
  CStrmMem stream(source.data(), static_cast<uint32_t>(source.size()));
  int32_t count = 0;
  ASSERT_TRUE(dll.Waypoints().ReadCup(&stream, count, 0, nullptr));
  ASSERT_EQ(dll.Routes().GetCount(), 1);
  const int32_t routePoints = [&] {
    auto* route = static_cast<CRteBase*>(dll.Routes().GetAt(0, ITF_LOCK_NONE, 0));
    const int32_t n = route->points.GetCount();
    route->Release();
    return n;
  }();
  ASSERT_EQ(dll.WriteWaypoints(), 0);
  ASSERT_EQ(dll.WriteRoutes(), 0);
  ASSERT_EQ(dll.ReadWaypoints(), 0);
  const struct {
    const wchar_t* name;  // what a name may hold on the receiver
    double latitude, longitude, elevation;
  } expected[] = {{L"HOME", 46.5, 7.25, 500}, {L"TURN1", 46.758333, 7.504167, 1000}, {L"PEAK", -35.388333, 147.055, 1523}};
  ASSERT_EQ(dll.Waypoints().GetCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    auto* wp = static_cast<CWpItem*>(dll.Waypoints().GetAt(i, ITF_LOCK_NONE, 0));
    ASSERT_NE(wp, nullptr);
    EXPECT_EQ(wp->GetName(), expected[i].name);
    EXPECT_NEAR(wp->latitude * 180 / M_PI, expected[i].latitude, 1e-5) << i;
    EXPECT_NEAR(wp->longitude * 180 / M_PI, expected[i].longitude, 1e-5) << i;
    EXPECT_NEAR(wp->elevation, expected[i].elevation, 0.05) << i;
    wp->Release();
  }
  ASSERT_EQ(dll.ReadRoutes(), 0);
  ASSERT_EQ(dll.Routes().GetCount(), 1);
  auto* route = static_cast<CRteBase*>(dll.Routes().GetAt(0, ITF_LOCK_NONE, 0));
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->name, L"HIKE");
  EXPECT_EQ(route->points.GetCount(), routePoints) << "the three points between take-off and landing";
  route->Release();
  dll.Unload();
  sim.Stop();
}

// The storage cards are the root's card mounts, kept for ten seconds.
TEST_F(DriverHost, TheStorageCardListHoldsTheCardMountsAndIsFilledAgainAfterTenSeconds) {
  fs::create_directories(Host("My Documents"));
  fs::remove_all(Host("SDMMC"));
  EXPECT_EQ(FillStorageCardList(), std::vector<std::wstring>{});
  fs::create_directories(Host("SDMMC"));
  EXPECT_EQ(FillStorageCardList(), std::vector<std::wstring>{L"\\SDMMC"});
  // Far from any fill an earlier test made.
  const uint32_t start = plat::GetTickCount() + 0x80000000u;
  EXPECT_EQ(GetStorageCardList(start), std::vector<std::wstring>{L"\\SDMMC"});
  fs::remove_all(Host("SDMMC"));
  EXPECT_EQ(GetStorageCardList(start + 10000), std::vector<std::wstring>{L"\\SDMMC"}) << "still kept";
  EXPECT_EQ(GetStorageCardList(start + 10001), std::vector<std::wstring>{});
}

TEST_F(DriverHost, TheCachePreloadsTheLargestAndHandsItOverWithoutASecondLoad) {
  const std::wstring small = InstallFake("Small.dll");
  const std::wstring large = InstallNorvik();
  CDllCache cache(L"test");
  cache.Add({small, 10});
  cache.Add({large, 20});
  ASSERT_TRUE(cache.Preload());
  EXPECT_EQ(cache.GetPreloadedPath(), large);
  {
    CDeviceDll dll;
    ASSERT_TRUE(dll.Load(&cache, large));
    EXPECT_EQ(cache.GetPreloadedPath(), L"");  // handed out
  }
  EXPECT_EQ(cache.GetPreloadedPath(), large);  // back again after the unload
  {
    CDeviceDll dll;
    ASSERT_TRUE(dll.Load(&cache, small));
  }
  EXPECT_EQ(cache.GetPreloadedPath(), large);
  CDllCache equal(L"equal");
  equal.Add({small, 5});
  equal.Add({large, 5});
  ASSERT_TRUE(equal.Preload());
  EXPECT_EQ(equal.GetPreloadedPath(), small);  // the first of equal sizes
}

TEST_F(DriverHost, AFlightIsDownloadedFromTheRecorderSimulatorIntoAnIgcFile) {
  PtyPair pty;
  ASSERT_GE(pty.Master(), 0);
  ASSERT_TRUE(pty.MapAs(L"COM5"));
  fs::create_directories(Host("SDMMC/Flights"));
  CNorvikSimulator::Options options;
  CNorvikSimulator sim(options);
  ASSERT_TRUE(sim.AddFlight(BuildSampleFlight({})));
  sim.Start(pty.Master());
  InstallNorvik();
  CDeviceDllList list;
  list.ScanAll();
  ASSERT_EQ(list.GetCount(), 1);
  SDeviceDllEntry entry;
  ASSERT_TRUE(list.GetAt(0, entry));
  CDeviceDll dll;
  ASSERT_TRUE(dll.Load(&list.GetCache(), entry.path));
  ASSERT_EQ(dll.Open(L"intf=COM5:;param=19200bps;timeout=3000"), 0);
  ASSERT_EQ(dll.ReadInfo(), 0);
  EXPECT_NE(dll.GetInfoText().find(L"dev="), std::wstring::npos);
  ASSERT_EQ(dll.ReadFlightList(), 0);
  EXPECT_NE(dll.GetResultText().find(L"0,3B5L1011.IGC"), std::wstring::npos) << dll.GetResultText().size();
  ASSERT_EQ(dll.ReadFlight(L"flid=0;file=\\SDMMC\\Flights\\A.IGC"), 0);
  dll.Unload();
  sim.Stop();
  std::ifstream golden(FixturesDir() + "/norvik/3B5L1011.IGC", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.IGC"), expected);
}

}  // namespace
}  // namespace mvtest
