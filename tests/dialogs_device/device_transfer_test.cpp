// The device transfer dialog in the program's user interface: a task declared
// through the Norvik library to the recorder simulator on a pty and read back
// equal, and the transfer and port option dialogs whole on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/settings/Settings.h"
#include "core/thread/TickCount.h"
#include "dialogs/device/DeviceDialogs.h"
#include "dialogs/device/bluetooth/BluetoothSetupDlg.h"
#include "dialogs/device/transfer/DeviceTransferDlg.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DeviceDllList.h"
#include "platform/os/fs/device_root.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/norvik/NorvikSimulator.h"
#include "settings/port/ComOptionsDlg.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/message/messages.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/declaration/WizardDeclaration.h"

using namespace plat;

namespace mvtest {
namespace {

namespace fs = std::filesystem;

// Runs the transfer, port option and Bluetooth set-up dialogs modally, with steps queued on a
// CTestDriver, over a temporary device root that holds copies of the driver libraries. In the
// declaration test the dialog uses the Norvik library, which opens COM5:, which is mapped to a pty
// whose master end the simulator serves. The same library then reads the declaration back, so the
// check covers what the recorder holds and not what the dialog meant to send. The screen tests
// reopen the dialogs at several sizes and check window positions, control states and pixels. SetUp
// must set the root before a library is loaded, because the libraries are named by device paths.
constexpr double kRadPerDegree = 3.14159265358979323846 / 180.0;
// The longest a transfer may take, 90 seconds, before Run cancels the dialog.
constexpr uint32_t kGiveUpMs = 90000;

// Takes degrees and stores radians, giving the point and the centre of its zone the same position.
// Release gives up this function's own reference from Alloc, so afterwards the point lives by the
// task's reference alone.
void AddPoint(CNamedTask& task, const wchar_t* name, double latDeg, double lonDeg) {
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  point->name = name;
  point->latitude = point->zone.latitude = latDeg * kRadPerDegree;
  point->longitude = point->zone.longitude = lonDeg * kRadPerDegree;
  task.AddPoint(point);
  point->Release();
}

// Returns a reference without a count of its own: the one from GetPoint is released at once, so
// the result is good only while the task keeps the point. The index must exist, which is why the
// caller asserts the count first.
CTaskRunPoint& Point(CNamedTask& task, int index) {
  CTaskRunPoint* point = task.GetPoint(index, ITF_LOCK_NONE);
  point->Release();
  return *point;
}

class DeviceTransfer : public UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = fs::canonical(MakeTempDir("device-root")).string();
    ASSERT_EQ(SetDeviceRoot(m_root), 0);
    fs::create_directories(m_root + "/Program Files/mVentora");
    // Puts the library where kNorvikPath finds it: the device path with backslashes is this same
    // file below the root.
    fs::copy_file(BinaryDir() + "/drivers/norvik/libNorvik.so", m_root + "/Program Files/mVentora/libNorvik.so");
    RegisterDeviceTransferTemplates();
    RegisterComOptionsTemplates();
    RegisterBluetoothSetupTemplates();
  }
  void TearDown() override {
    // The simulator works on the pty's master end, so it is stopped while m_pty still exists.
    // Tests that never started one have a null m_sim.
    if (m_sim) m_sim->Stop();
    m_sim.reset();
    UiScreenTest::TearDown();
    fs::remove_all(m_root);
  }
  SDeviceDllEntry Norvik() {
    CDeviceDll dll;
    // EXPECT and not ASSERT, because the function returns a value and ASSERT may only be used
    // where nothing is returned.
    EXPECT_TRUE(dll.Load(nullptr, kNorvikPath));
    return SDeviceDllEntry{dll.GetDescription(), dll.GetInterfaces(), dll.GetParameters(), kNorvikPath,
                           dll.GetOperations()};
  }
  // The dialog to its end; cancelled when it has not ended by itself in time.
  intptr_t Run(CDeviceTransferDlg& dialog) {
    CTestDriver driver;
    const uint32_t start = GetTickCount();
    // This step comes due only after kGiveUpMs. A transfer that hangs then ends with IDCANCEL, and
    // the caller's check for IDOK fails instead of the test running for ever.
    driver.ThenWhen([start] { return GetTickCount() - start > kGiveUpMs; }, [] { CTestDriver::Command(IDCANCEL); });
    return dialog.DoModal();
  }

  static constexpr const wchar_t* kNorvikPath = L"\\Program Files\\mVentora\\libNorvik.so";
  std::string m_root;
  PtyPair m_pty;
  // Declared after m_pty and therefore destroyed before it.
  std::unique_ptr<CNorvikSimulator> m_sim;
};

// The driver libraries not listed yet (no scan in this process): the pilot
// is told to come back rather than shown a list without them.
TEST_F(DeviceTransfer, WhileTheDriverListIsMadeThePilotIsToldToRetry) {
  // The test makes sense only while the list is not loaded; a scan made earlier in the same
  // process would lead past the message.
  ASSERT_FALSE(GetDeviceDllList().IsLoaded());
  std::wstring said;
  CTestDriver driver;
  // The box does not exist until RunDeviceDialog below opens it, so the step waits for an active
  // dialog.
  driver.ThenWhen([] { return CTestDriver::ActiveDialog() != nullptr; },
                  [&] {
                    said = CTestDriver::GetText(kMessageBoxTextId);
                    // If there is no OK button to click, Cancel closes the dialog, so the call
                    // below still returns and the text check reports the difference.
                    if (!CTestDriver::Click(IDOK)) CTestDriver::Command(IDCANCEL);
                  });
  EXPECT_TRUE(RunDeviceDialog(nullptr, 30099));
  std::replace(said.begin(), said.end(), L'\n', L' ');  // the box wraps it
  EXPECT_EQ(said, L"Still loading devices. Please retry in a minute!");
}

TEST_F(DeviceTransfer, DeclaresTheTaskWithThePilotsDataAndTheRecorderHoldsIt) {
  // The port name has to lead to the pty before the dialog opens COM5:.
  ASSERT_TRUE(m_pty.MapAs(L"COM5"));
  m_sim = std::make_unique<CNorvikSimulator>(CNorvikSimulator::Options{});
  m_sim->Start(m_pty.Master());
  {
    // Held for this block only, so the lock is free again when the dialog, which works with these
    // settings, runs.
    auto lock = g_settings->WriteLock();
    g_settings->logger.pilot = L"JANE PILOT";
    g_settings->logger.regNum = L"D-4711";
    g_settings->logger.cid = L"JP";
    g_settings->polar.name = L"LS8";
    g_settings->input.comParams = L"COM5:19200,N,8,1";
    // Makes the dialog end with IDOK by itself after the upload; no step here closes it otherwise,
    // apart from the time limit in Run.
    g_settings->hardware.autoCloseUpload = true;
  }
  CNamedTask task;
  AddPoint(task, L"ALPHA", 46.5, 7.0);
  // 46°40.5' and 7°10.25', so the fractions of a minute have to survive the way to the recorder
  // and back.
  AddPoint(task, L"BRAVO", 46.0 + 40.5 / 60, 7.0 + 10.25 / 60);
  // The first point again: the same place twice must come back as two points, three in all.
  AddPoint(task, L"ALPHA", 46.5, 7.0);
  {
    // The block destroys the dialog before the reader below opens the same port.
    CDeviceTransferDlg dialog(CWnd::FromHandle(m_frame), &task, {Norvik()}, nullptr, {L"COM5:"});
    ASSERT_EQ(Run(dialog), IDOK) << "the upload ends the dialog when asked to";
  }
  EXPECT_EQ(g_settings->hardware.devDefDevice, Norvik().desc) << "the device is kept for the next time";

  CDeviceDll reader;
  ASSERT_TRUE(reader.Load(nullptr, kNorvikPath));
  ASSERT_EQ(reader.Open(L"intf=COM5:\r\nparam=19200bps\r\ntimeout=3000"), 0);
  ASSERT_EQ(reader.ReadDecl(), 0);
  const std::wstring text = reader.GetResultText();
  CNamedTask back;
  SDeclaredPilot pilot;
  // Each wide character is cut to one byte, which is enough for the plain ASCII declared in this
  // test.
  ReadDeclarationText(std::string(text.begin(), text.end()), back, pilot);
  EXPECT_EQ(pilot.pilot, L"JANE PILOT") << std::string(text.begin(), text.end());
  EXPECT_EQ(pilot.gliderId, L"D-4711");
  EXPECT_EQ(pilot.competitionId, L"JP");
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(Point(back, 1).name, L"BRAVO");
  // 1e-6 radians is about 0.0034 minutes, or some 6 m on the ground.
  EXPECT_NEAR(Point(back, 1).latitude, (46.0 + 40.5 / 60) * kRadPerDegree, 1e-6);
  EXPECT_NEAR(Point(back, 1).longitude, (7.0 + 10.25 / 60) * kRadPerDegree, 1e-6);
}

struct Screen {
  int width, height, dpi;
};

TEST_F(DeviceTransfer, TheDialogStaysWholeOnEveryScreen) {
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  const std::string folder = MakeTempDir("device-pictures");
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string file = folder + "/transfer-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
    // No task is given, so the dialog opens for a download, and the upload options are expected to
    // be hidden.
    CDeviceTransferDlg dialog(CWnd::FromHandle(m_frame), nullptr, {Norvik()}, nullptr, {L"COM5:"});
    CTestDriver driver;
    driver.Then([&] {
      PaintAllNow();
      ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
      auto picture = LoadPng(file);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Width(), s.width);
      EXPECT_EQ(picture->Height(), s.height);
      HWND active = CTestDriver::ActiveDialog();
      EXPECT_TRUE(WindowsOffScreen(active).empty()) << file << ": " << WindowsOffScreen(active).front();
      EXPECT_EQ(CTestDriver::GetText(1253), L"Connecting ...");
      EXPECT_FALSE(IsWindowVisible(CTestDriver::Control(1071))) << "no upload options when downloading";
      // The dialog's face under its status line is not the black screen behind it.
      RECT r;
      GetWindowRect(CTestDriver::Control(1253), &r);
      // Sampled two pixels inside the right edge at half height, away from where the text begins.
      EXPECT_NE(picture->GetPixel(r.right - 2, (r.top + r.bottom) / 2), RGB(0, 0, 0)) << file;
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();

    // The port options of a description with unknown parity and stop-bit
    // characters and no flags: the nearest rows, the first on a tie, both lines set.
    {
      auto lock = g_settings->WriteLock();
      g_settings->input.comParams = L"COM2:4800,Q,8,7";
    }
    CComOptionsDlg options(CWnd::FromHandle(m_frame), *g_settings, {L"COM2:", L"COM5:"});
    CTestDriver optionsDriver;
    optionsDriver.Then([&] {
      PaintAllNow();
      HWND active = CTestDriver::ActiveDialog();
      EXPECT_TRUE(WindowsOffScreen(active).empty()) << s.width << ": " << WindowsOffScreen(active).front();
      // The text of the row selected in a combo box, or an empty string when none is selected,
      // since CB_GETCURSEL then answers with a negative number.
      const auto chosen = [](int id) {
        HWND combo = CTestDriver::Control(id);
        const LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
        return item < 0 ? std::wstring() : static_cast<CComboBox*>(CWnd::FromHandle(combo))->GetLBText(int(item));
      };
      // Q is two characters after O and two before S, a tie that the earlier row, Odd, wins.
      EXPECT_EQ(chosen(1025), L"Odd");
      // 1.5 stop bits are written as 5 in the description, and 7 is nearer to 5 than to 2 or 1.
      EXPECT_EQ(chosen(1027), L"1.5");
      EXPECT_EQ(CTestDriver::GetText(1023), L"COM2:");
      // This id belongs to the options dialog; the 1071 checked further up is a different control,
      // in the transfer dialog.
      EXPECT_EQ(SendMessage(CTestDriver::Control(1071), BM_GETCHECK, 0, 0), BST_CHECKED);
      EXPECT_EQ(SendMessage(CTestDriver::Control(1070), BM_GETCHECK, 0, 0), BST_CHECKED);
      std::wstring port;
      // Built from the controls while the dialog is open: the unknown Q and 7 come out as the
      // chosen O and 5, and the two set lines add their letters although the stored description
      // had no flags.
      EXPECT_TRUE(options.BuildPortSpec(nullptr, port));
      EXPECT_EQ(port, L"COM2:4800,O,8,5,DR-");
      CTestDriver::Command(IDCANCEL);
    });
    EXPECT_EQ(options.DoModal(), IDCANCEL);
    EXPECT_EQ(g_settings->input.comParams, L"COM2:4800,Q,8,7") << "Cancel leaves the description";
  }
}

// Two devices the stack knows, no adapter problem.
class CTwoDevices : public CBtDeviceManager {
 public:
  bool LoadKnownDevices() override {
    SBtDevice device;
    device.addressLow = 0x11223344;
    device.addressHigh = 0xa1b2;
    device.name = L"SKARVEL-V7";
    AddDevice(device, 0);
    // The same struct is used again, so addressHigh stays 0xa1b2 and the second address reads
    // a1b255667788.
    device.addressLow = 0x55667788;
    device.name.clear();
    AddDevice(device, 0);
    return true;
  }
  std::wstring GetAdapterProblem() const override { return L""; }
};

// The download dialog of the one library with a firmware loader shows its
// button; the Bluetooth set-up lists the known devices, the one without a
// name by its address. Both whole on every screen.
TEST_F(DeviceTransfer, TheFirmwareButtonAndTheBluetoothSetupStayWholeOnEveryScreen) {
  fs::copy_file(BinaryDir() + "/drivers/qel/libQel.so", m_root + "/Program Files/mVentora/libQel.so");
  CDeviceDll qel;
  ASSERT_TRUE(qel.Load(nullptr, L"\\Program Files\\mVentora\\libQel.so"));
  const SDeviceDllEntry entry{qel.GetDescription(), qel.GetInterfaces(), qel.GetParameters(),
                              L"\\Program Files\\mVentora\\libQel.so", qel.GetOperations()};
  // From here on the dialog gets only the entry with the library's path, not the loaded library.
  qel.Unload();
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  const std::string folder = MakeTempDir("device-pictures");
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    CDeviceTransferDlg dialog(CWnd::FromHandle(m_frame), nullptr, {entry}, nullptr, {L"COM5:"});
    CTestDriver driver;
    driver.Then([&] {
      PaintAllNow();
      HWND active = CTestDriver::ActiveDialog();
      EXPECT_TRUE(WindowsOffScreen(active).empty()) << size << ": " << WindowsOffScreen(active).front();
      // The button depends on the operations the library reports, which reach the dialog through
      // the entry.
      HWND button = CTestDriver::Control(1337);
      ASSERT_TRUE(IsWindowVisible(button)) << size;
      EXPECT_EQ(GetWindowText(button), L"Update firmware...");
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();

    // A new stack for each screen, so the list holds two devices each time and the count of radio
    // users starts afresh.
    CTwoDevices stack;
    CBluetoothSetupDlg setup(CWnd::FromHandle(m_frame), stack, L"COM8:");
    const std::string file = folder + "/bluetooth-" + size + ".png";
    CTestDriver setupDriver;
    setupDriver.Then([&] {
      PaintAllNow();
      ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
      auto picture = LoadPng(file);
      ASSERT_NE(picture, nullptr);
      HWND active = CTestDriver::ActiveDialog();
      EXPECT_TRUE(WindowsOffScreen(active).empty()) << size << ": " << WindowsOffScreen(active).front();
      auto* list = static_cast<CListBox*>(CWnd::FromHandle(CTestDriver::Control(32104)));
      ASSERT_EQ(list->GetCount(), 2);
      EXPECT_EQ(list->GetText(0), L"SKARVEL-V7");
      // Without a name the address stands in: the high part first, then the low part, in
      // hexadecimal.
      EXPECT_EQ(list->GetText(1), L"a1b255667788");
      for (int id : {32106, 32108, 32107}) EXPECT_TRUE(IsWindowEnabled(CTestDriver::Control(id))) << id;
      // The list's face is not the black screen behind the dialog.
      RECT r;
      GetWindowRect(CTestDriver::Control(32104), &r);
      // Near the bottom right corner, where two short rows leave the list's background bare.
      EXPECT_NE(picture->GetPixel(r.right - 8, r.bottom - 3), RGB(0, 0, 0)) << file;
      CTestDriver::Command(IDCANCEL);
    });
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    // Checked while the dialog object still exists, so the radio has to be released on closing and
    // not first in the destructor.
    EXPECT_EQ(stack.GetRadioUsers(), 0) << "the radio is given back when the dialog closes";
  }
}

}  // namespace
}  // namespace mvtest
