// The device base class defaults, the boundary code page and the library log.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "core/io/StrmFile.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "core/io/StrmPtr.h"
#include "core/io/StrmPtrReport.h"
#include "core/locale/Localization.h"
#include "core/locale/TranslateHook.h"
#include "core/objects/ItfArray.h"
#include "drivers/framework/app/CommDllApp.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/data/ResourceText.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/log/DrvLogHold.h"
#include "platform/os/fs/file.h"
#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "tests/support/temp_device_root.h"

namespace {

class CBareDevice : public CCommDevice {
 public:
  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"bare"; }
  std::wstring GetBaudRates() override { return L"9600bps"; }
  std::wstring GetAllowedChars() override { return L"A"; }
  std::wstring GetDeviceName() override { return L""; }
  std::wstring GetSerialNumber() override { return L""; }
};

TEST(CCommDevice, WhatADeviceDoesNotProvideAnswersNotProvided) {
  CBareDevice d;
  CFlightListTable table;
  CStrmHeap stream;
  CDrvWaypointSet set;
  CDrvDeclaration decl;
  const int results[] = {d.Open(L"COM1:", L"9600", 1, false), d.Close(),     d.DeleteAllFlights(),
                         d.ShutDown(),  d.Reset(),  d.ReadFlightList(table), d.ReadFlight(L"1", stream),
                         d.ReadWaypoints(set), d.WriteWaypoints(set), d.ReadRoutes(set),
                         d.WriteRoutes(set),   d.ReadDecl(decl),      d.WriteDecl(decl),
                         d.GetStatus(),        d.Flash(L"F.BIN", L"COM1:")};
  for (int r : results) EXPECT_EQ(r, -21);
  EXPECT_EQ(d.GetCaps(2000), -1);
  EXPECT_EQ(d.GetWaypointFormat(), kDefaultWaypointFormat);
  EXPECT_EQ(d.Progress(10, 0), 0);  // no callback: go on
  static int seen[3];
  d.SetProgress([](int p, int c, int c2) {
    seen[0] = p, seen[1] = c, seen[2] = c2;
    return -11;
  });
  EXPECT_EQ(d.Progress(40, 2001), -11);
  EXPECT_EQ(seen[0] * 10000 + seen[1], 40 * 10000 + 2001);
  EXPECT_EQ(seen[2], 2001);
}

TEST(Cp1252, BoundaryTextsRoundTrip) {
  const std::string bytes = "A\x80\xE9\x9F\x81";
  const std::wstring wide = Cp1252ToWide(bytes);
  EXPECT_EQ(wide, std::wstring(L"A\x20AC\xE9\x178\x81"));
  EXPECT_EQ(WideToCp1252(wide), bytes);
  EXPECT_EQ(WideToCp1252(L"\x4142"), "B");  // outside the code page: the low byte
}

class DrvLogTest : public mvtest::TempDeviceRoot {
 protected:
  void TearDown() override {
    DrvLogOpen(L"");
    plat::SetTickOffset(0);
    TempDeviceRoot::TearDown();
  }
  std::string Log() const { return ReadHostFile("TMP/T.LOG"); }
};

TEST_F(DrvLogTest, LinesCarryTheTickAndNarrowWideCharacters) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  // The prefix keeps eight digits across the wrap at 10^8.
  auto tickAt = [](uint32_t target) {
    plat::SetTickOffset(0);
    plat::SetTickOffset(target - plat::GetTickCount());
  };
  tickAt(99990000u);
  DrvLogWrite(L"x\x263Ay\xE9");
  tickAt(200000000u);
  DrvLogWrite(L"wrapped");
  const std::string log = Log();
  const size_t line = log.find(": x?y\xE9\r\n");
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(log.substr(line - 8, 4), "9999");
  const size_t wrapped = log.find(": wrapped\r\n");
  ASSERT_NE(wrapped, std::string::npos);
  EXPECT_EQ(log.substr(wrapped - 9, 5), "\n0000");
  EXPECT_EQ(DrvLogFailedLines(), 0);
}

TEST_F(DrvLogTest, FlagsStoredAsTextAreIgnoredAndAnEmptyPathLogsNothing) {
  plat::RegKey key;
  ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
  key.SetString(L"LogWriteFlags", L"0");
  DrvLogOpen(L"\\TMP\\T.LOG");
  EXPECT_EQ(Log().find("Log file flags: 0x80000000"), 10u);
  key.SetDword(L"LogWriteFlags", 0);
  DrvLogOpen(L"\\TMP\\T.LOG");
  EXPECT_EQ(Log().find("Log file flags: 0x0"), 10u);
  DrvLogOpen(L"");
  DrvLogWrite(L"lost");
  EXPECT_EQ(Log().find("lost"), std::string::npos);
}

TEST_F(DrvLogTest, ProtocolBytesAreLoggedInHexAndText) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  const uint8_t bytes[] = {0x02, 0xC4, 'A'};
  DrvLogBytes("PC->DEVICE", bytes, sizeof bytes);
  EXPECT_NE(Log().find("PC->DEVICE: 02 C4 41 [..A]\r\n"), std::string::npos);
}

TEST_F(DrvLogTest, ABatchWritesItsLinesTogetherInOrderWithTheirTicks) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  const uint8_t bytes[] = {0x73, 0x08};
  {
    CDrvLogBatch batch;
    batch.AddBytes("DEVICE->PC", bytes, sizeof bytes);
    batch.Add("  receive binary block of %d chars", 4);
    DrvLog("before");
    EXPECT_EQ(Log().find("receive binary block"), std::string::npos) << "not before the batch ends";
  }
  const std::string log = Log();
  const size_t before = log.find(": before\r\n"), first = log.find(": DEVICE->PC: 73 08 [s.]\r\n");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_LT(before, first);
  // The next line, with a tick of its own, is the batch's last and the log's.
  const size_t next = log.find("\r\n", first) + 2;
  EXPECT_EQ(log.substr(next + 8), ":   receive binary block of 4 chars\r\n");
  DrvLogOpen(L"");
  CDrvLogBatch off;
  off.Add("lost");
  off.Flush();
  EXPECT_EQ(Log().find("lost"), std::string::npos);
}

// A received frame's line waits for the answer to go out, then both go in
// order, each with the tick of its own moment; nothing held is lost.
TEST_F(DrvLogTest, AHeldFrameLineGoesBeforeTheAnswersWithItsOwnTick) {
  // The counter stands still but where the test puts it: a clock that runs on
  // while this thread is busy (a slow machine's) moves no line's tick.
  struct SFrozenTicks {
    SFrozenTicks() { plat::FreezeTicks(true); }
    ~SFrozenTicks() { plat::FreezeTicks(false); }
  } frozen;
  DrvLogOpen(L"\\TMP\\T.LOG");
  const auto tickAt = [](uint32_t target) {
    plat::SetTickOffset(0);
    plat::SetTickOffset(target - plat::GetTickCount());
  };
  const uint8_t frame[] = {0x10, 0x06}, answer[] = {0x10, 0x15};
  tickAt(11110000u);
  DrvLogHoldBytes("DEVICE->PC", frame, sizeof frame);
  EXPECT_EQ(Log().find("DEVICE->PC"), std::string::npos) << "held until the answer";
  tickAt(22220000u);
  DrvLogBytes("PC->DEVICE", answer, sizeof answer);
  EXPECT_NE(Log().find("11110000: DEVICE->PC: 10 06 [..]\r\n22220000: PC->DEVICE: 10 15 [..]\r\n"), std::string::npos)
      << Log();
  // Before a wait the thread writes what it holds; a batch's lines come after it.
  DrvLogHoldBytes("HELD", frame, sizeof frame);
  DrvLogFlushHeld();
  EXPECT_NE(Log().find("HELD: 10 06"), std::string::npos);
  DrvLogHoldBytes("FIRST", frame, sizeof frame);
  CDrvLogBatch batch;
  batch.Add("SECOND");
  batch.Flush();
  const std::string log = Log();
  ASSERT_NE(log.find(": FIRST"), std::string::npos);
  EXPECT_LT(log.find(": FIRST"), log.find(": SECOND"));
  // A frame too long to hold goes at once, after what was held.
  DrvLogHoldBytes("SMALL", frame, sizeof frame);
  const std::vector<uint8_t> big(2000, 0x41);
  DrvLogHoldBytes("BIG", big.data(), big.size());
  const std::string after = Log();
  ASSERT_NE(after.find(": BIG: 41 41"), std::string::npos);
  EXPECT_LT(after.find(": SMALL"), after.find(": BIG"));
  EXPECT_EQ(DrvLogFailedLines(), 0);
}

namespace {
std::atomic<int> g_syncs{0};
std::mutex g_syncLock;
std::thread::id g_syncThread;
void CountedSync(plat::File& file) {
  std::lock_guard lock(g_syncLock);
  g_syncThread = std::this_thread::get_id();
  ++g_syncs;
  file.Flush();
}
}  // namespace

// A transfer that logs every line must not wait for the card each time, yet
// with write-through every line still reaches the storage.
TEST_F(DrvLogTest, WriteThroughWaitsForTheStorageOnTheLogsThreadNotTheWriters) {
  SetDrvLogStorageSync(CountedSync);
  g_syncs = 0;
  DrvLogOpen(L"\\TMP\\T.LOG");
  DrvLog("a line of the transfer");
  EXPECT_NE(Log().find(": a line of the transfer\r\n"), std::string::npos) << "written at once";
  DrvLogSync();
  EXPECT_GE(g_syncs.load(), 1);
  {
    std::lock_guard lock(g_syncLock);
    EXPECT_NE(g_syncThread, std::this_thread::get_id());
  }
  plat::RegKey key;
  ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
  key.SetDword(L"LogWriteFlags", 0);
  DrvLogOpen(L"\\TMP\\T.LOG");
  g_syncs = 0;
  DrvLog("no storage wait");
  DrvLogSync();
  EXPECT_EQ(g_syncs.load(), 0);
  SetDrvLogStorageSync(nullptr);
}

// No library carries resources: every text is a miss, its default marked.
TEST_F(DrvLogTest, SharedTextsComeOutAsTheirMarkedDefaultAndTheMissIsLogged) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  std::wstring text = L"old";
  EXPECT_FALSE(LoadResourceText(text, 1234, L"North"));
  EXPECT_EQ(text, L"<North>");
  EXPECT_FALSE(LoadResourceText(text, 1234, L""));
  EXPECT_EQ(text, L"");
  EXPECT_FALSE(LoadResourceText(text, 1234, nullptr));
  EXPECT_EQ(text, L"");
  EXPECT_NE(Log().find("WARNING: Missing resource string 1234 (default: [North])\r\n"), std::string::npos);
  EXPECT_EQ(Log().find("default: []"), std::string::npos) << "no line for an empty default";

  // A library with a resource of that id gives its text.
  const SDrvResourceText table[] = {{1234, L"Nord"}};
  SetDrvResourceTexts(table, 1);
  EXPECT_TRUE(LoadResourceText(text, 1234, L"North"));
  EXPECT_EQ(text, L"Nord");
  SetDrvResourceTexts(nullptr, 0);
  // Shared code's translation call reaches it once the library routes it there.
  SetTranslateHook(DrvTranslate);
  EXPECT_EQ(TranslatedText(45509, L"Sunrise & Sunset"), L"Sunrise & Sunset");
  std::wstring marked;
  EXPECT_FALSE(Translate(marked, 46083, L"Civil Dawn & Dusk"));
  SetTranslateHook(nullptr);
  EXPECT_EQ(marked, L"<Civil Dawn & Dusk>");
  EXPECT_NE(Log().find("WARNING: Missing resource string 45509 (default: [Sunrise & Sunset])\r\n"), std::string::npos);
}

// The library's form of a container's late or failed lock.
TEST_F(DrvLogTest, LateAndFailedContainerLocksAreLogged) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  DrvLogLockWait({"CItfContainer", 1, L"CWpBase", 7, 120, true});
  DrvLogLockWait({"CItfEnum", 2, L"CTaskPoint", 3, 0, false});
  EXPECT_NE(Log().find("INFO: CItfContainer::GetAt long retry ok lock 1, class CWpBase, index 7, after 120 ms\r\n"),
            std::string::npos)
      << Log();
  EXPECT_NE(Log().find("WARNING: CItfEnum::GetAt failed for lock 2, class CTaskPoint, index 3\r\n"),
            std::string::npos)
      << Log();
}

// The record views' failures reach the library's log: a move past the end of
// a view in memory and of one over a file, and a file that came up short of
// its measured size.
TEST_F(DrvLogTest, RecordViewsThatFailSayWhyInTheLog) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  SetStrmPtrReport(DrvLogStrmPtr);
  const uint8_t bytes[10] = {};
  CStrmMem memory(bytes, sizeof bytes);
  auto mapView = CreateStrmPtr(L"Mem", &memory, 4, 1, 0);
  EXPECT_NE(mapView->MoveRecordPtr(STRM_BEGIN, 1, 1), nullptr);
  EXPECT_EQ(mapView->MoveRecordPtr(STRM_BEGIN, 2, 1), nullptr);
  {
    plat::File file;
    ASSERT_EQ(file.Open(L"\\TMP\\R.BIN", plat::GENERIC_WRITE, 0, plat::CREATE_ALWAYS), 0);
    const std::string content(100, 'r');
    uint32_t written = 0;
    file.Write(content.data(), 100, &written);
  }
  CStrmFile stream(L"\\TMP\\R.BIN", plat::OPEN_EXISTING, plat::GENERIC_READ | plat::GENERIC_WRITE, 0, 0);
  auto cacheView = CreateStrmPtr(L"Recs", &stream, 10, 2, 0);
  EXPECT_NE(cacheView->MoveRecordPtr(STRM_BEGIN, 0, 1), nullptr);
  EXPECT_EQ(cacheView->MoveRecordPtr(STRM_BEGIN, 10, 1), nullptr);
  stream.SetSize(50);  // the file shrinks under the view
  EXPECT_EQ(cacheView->MoveRecordPtr(STRM_BEGIN, 6, 1), nullptr);
  SetStrmPtrReport(nullptr);
  const std::string log = Log();
  EXPECT_NE(log.find("CStrmPtrMap::MovePtr FATAL FAIL, out of range!\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("CStrmPtrCache::GetData [Recs] creating new data object\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("CStrmPtrCache::MovePtr FATAL FAIL, out of range\r\n"), std::string::npos) << log;
  // Back to 60 for 10 bytes: the 20-byte window ending at 70 (from 50) got none.
  EXPECT_NE(log.find("CStrmPtrCache::MovePtr(0 - Recs - 60): FATAL FAIL, not enough bytes read - 60 10 50 20 0 10 2 0 100"),
            std::string::npos)
      << log;
}

TEST_F(DrvLogTest, ReadingALongCupTextTellsEachThousandWaypoints) {
  DrvLogOpen(L"\\TMP\\T.LOG");
  std::string text = "name,code,country,lat,lon,elev,style\r\n";
  for (int i = 0; i < 2500; ++i) text += "\"P" + std::to_string(i) + "\",,,4630.000N,00715.000E,500m,1\r\n";
  CDrvWaypointSet set;
  ASSERT_TRUE(GetDrvTextCodec().ReadCup(text, set));
  EXPECT_EQ(set.waypoints.size(), 2500u);
  const std::string log = Log();
  EXPECT_NE(log.find("  loaded wp: 1000\r\n"), std::string::npos);
  EXPECT_NE(log.find("  loaded wp: 2000\r\n"), std::string::npos);
  EXPECT_EQ(log.find("  loaded wp: 2500"), std::string::npos);
}
}  // namespace
