/*
 * Carries the main frame's requests down to the application object, the device manager, the flight
 * logger and the notification queue, and reports back to the console. An exit is first confirmed,
 * then the program to start next is handed to the application object, and only then is the frame
 * asked to close. On the frame's tick the notice queue moves on before its notices are compared
 * with those of the tick before. Apart from that, receiver fixes become deferred text lines for
 * the status pane. The device manager, the frame and the logger may each be absent, and a request
 * that needs one then does nothing or returns a neutral value.
 */
#include "programs/mventora/FrameHost.h"

#include <algorithm>
#include <cwchar>

#include <filesystem>

#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "core/thread/LogFile.h"
#include "core/thread/WorkerThread.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/exit/ExitDlg.h"
#include "dialogs/app/files/FileCommands.h"
#include "flight/notify/NotifyMsg.h"
#include "platform/os/fs/path_map.h"
#include "platform/ui/window/window.h"
#include "settings/common/FirmwarePick.h"
#include "programs/mventora/exit/ExitSequence.h"
#include "flight/notify/NotifyQueue.h"
#include "input/device/DeviceManager.h"
#include "input/device/GpsDevice.h"
#include "input/fix/GpsFix.h"
#include "input/reader/ReaderThread.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/DeviceCommands.h"
#include "programs/mventora/EngineCommand.h"
#include "programs/mventora/FlightDetailsCommand.h"
#include "programs/mventora/FlightLines.h"
#include "programs/mventora/FlightLogger.h"
#include "programs/mventora/application/VtxApp.h"
#include "programs/mventora/changes/ProgramChanges.h"
#include "programs/mventora/startup/BluetoothManager.h"
#include "programs/mventora/timer/FrameTimerJobs.h"
#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"

void CProgramFrameApp::PauseWorkerThreads() { GetApp().PauseWorkerThreads(); }
bool CProgramFrameApp::ResumeWorkerThreads(int32_t arg) { return GetApp().ResumeWorkerThreads(arg); }
bool CProgramFrameApp::SetResumeHold(bool hold) { return GetApp().SetResumeHold(hold); }

void CProgramFrameApp::HoldMapRendering(bool hold) {
  // A render ends well within this; one that does not is logged and drawn on.
  constexpr uint32_t kRenderLimitMs = 3000;
  CWorkerThread* map = GetApp().GetWorker(CVtxApp::Worker::kMap);
  if (!map) return;
  // Letting go needs no wait, while a hold waits up to the limit. A hold that timed out is not
  // reported to the caller, which carries on either way.
  if (!hold) map->ReleaseSteps();
  else if (!map->HoldSteps(kRenderLimitMs)) LogWrite(L"Thread Map still rendering when the settings sheet opened");
}
void CProgramFrameApp::ApplyChanges(uint32_t bits) { ApplyProgramChanges(bits); }

int32_t CProgramFrameApp::CurrentInstrument() {
  CDeviceManager* devices = GetDeviceManager();
  // -1 stands for no device manager; SettingsApplied likewise takes an index below 0 as no current
  // instrument.
  return devices ? devices->GetCurrentIndex() : -1;
}

void CProgramFrameApp::SettingsApplied(uint32_t bits) {
  wchar_t text[48];
  // The words take 28 characters and a 32-bit value at most 8 hex digits, so 37 with the
  // terminator fit the 48.
  std::swprintf(text, 48, L"settings applied: changes 0x%X", bits);
  Say(text);
  CDeviceManager* devices = GetDeviceManager();
  // "Send to device" on: the current instrument takes what changed.
  if (devices && g_settings && g_settings->hardware.pocketToDevice && devices->GetCurrentIndex() >= 0)
    devices->NotifyDevice(notify_code::kSettingsApplied, bits);
}

namespace {

// The recorder wizard beside this program, started with this program's path.
SProgramAfterExit WizardAfterExit() {
  // The link names the running executable, so the wizard is found whatever the working directory:
  // /opt/a/mventora gives /opt/a/fetchwing. With the error code a failed read returns an empty
  // result instead of throwing.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path wizard = self.parent_path() / "fetchwing";
  if (!std::filesystem::exists(wizard)) return {};
  return SProgramAfterExit{wizard.string(), {self.string()}};
}

// The update program the pilot chose on a settings page, on the device root.
SProgramAfterExit FirmwareAfterExit() {
  std::string host;
  // The empty choice is tested first, so the mapping only gets a real path; a result other than 0
  // means host cannot be used.
  if (ChosenFirmwareProgram().empty() || plat::MapDevicePath(ChosenFirmwareProgram(), host) != 0) return {};
  return SProgramAfterExit{host, {}};
}

}  // namespace

bool CProgramFrameApp::ConfirmExit(int32_t kind) {
  CMainFrame* frame = GetMainFrame();
  // Nothing has been saved or requested yet, so a refusal leaves the program as it was.
  if (!frame || !ProgramExit().Confirm(&frame->MapPane(), kind)) return false;
  switch (kind) {
    // Returns at once instead of leaving the switch, so the frame stays open after saving.
    case kExitSaveSettings: SaveAll(); return true;
    case kExitSwitchProfile:
      // The next start asks which profile to load.
      if (CAppSettingsStore* store = CSettings::GetAppStore()) store->SetString(L"Config", L"ConfigFile", L"");
      GetApp().RequestExit(CVtxApp::ExitAction::kSwitchProfile);
      break;
    case kExitStartWizard: GetApp().RequestExit(CVtxApp::ExitAction::kStartWizard, WizardAfterExit()); break;
    case kExitFirmwareUpdate: GetApp().RequestExit(CVtxApp::ExitAction::kStartFirmwareUpdate, FirmwareAfterExit()); break;
    case kExitDeviceCheck: GetApp().RequestExit(CVtxApp::ExitAction::kStartDeviceCheck); break;
    default: break;
  }
  // Posted, not sent: this call returns to its caller before the frame handles the close, and the
  // exit action is already set by then.
  frame->PostMessage(plat::WM_CLOSE);
  return true;
}

void CProgramFrameApp::SaveAll() { ProgramExit().SaveAll(); }

bool CProgramFrameApp::RunDialogCommand(int32_t id, int32_t parameter) {
  CMainFrame* frame = GetMainFrame();
  // The handlers are tried in this order and the first to return true ends the search, so an id
  // that two of them know goes to the earlier one.
  return frame && (RunFrameDialog(*frame, *this, id, parameter) || RunDeviceCommand(&frame->MapPane(), id, m_logger) ||
                   RunFlightDetailsCommand(&frame->MapPane(), id, m_logger) || RunEngineCommand(*frame, id) ||
                   RunBluetoothCommand(id));
}

plat::LRESULT CProgramFrameApp::RunFileTools(plat::HWND sender, const std::wstring& path, bool statistics) {
  // The leading :: is needed: the member of the same name hides the free function.
  return ::RunFileTools(*this, sender, path, statistics);
}

void CProgramFrameApp::QueueNotice(const UiNotice& notice) {
  auto* message = new CNotifyMsg(notice.kind, notice.priority, notice.durationMs, notice.title, notice.body,
                                 notice.titleSizePercent, notice.bodySizePercent);
  if (!message) return;
  // Zero or a negative number means no sound; numbers above 65535 would lose their high bits in
  // the cast.
  if (notice.sound > 0) message->AddSound(static_cast<uint16_t>(notice.sound));
  m_queue.Post(message);
}

int32_t CProgramFrameApp::ShownNoticeKind() {
  m_queue.Lock();
  const CNotifyMsg* shown = m_queue.GetShownLocked();
  // The kind is copied while the lock is held, because the message belongs to the queue and may go
  // once it is unlocked. 0 means no notice is shown.
  const int32_t kind = shown ? shown->kind : 0;
  m_queue.Unlock();
  return kind;
}

void CProgramFrameApp::InFlightValuesChanged() {
  if (CDeviceManager* devices = GetDeviceManager()) devices->NotifyDevice(notify_code::kInFlightValues, 0);
}

void CProgramFrameApp::MarkPilotEvent() {
  if (m_logger) m_logger->MarkPilotEvent();
}

void CProgramFrameApp::QueueLoggerNote(const std::wstring& note) {
  if (m_logger) m_logger->QueueNote(note);
}

// While the receiver is silent the program waits: nothing needs the 100 ms beat.
bool CProgramFrameApp::MayIdle() {
  // A missing worker gives a null cast and so false: the beat goes on.
  const auto* reader = dynamic_cast<const CReaderThread*>(GetApp().GetWorker(CVtxApp::Worker::kReader));
  return reader && reader->IsNoData();
}

void CProgramFrameApp::TimerJobsFirst(plat::UINT_PTR) { RunFrameTimerJobsFirst(); }

void CProgramFrameApp::TimerJobsLast(plat::UINT_PTR) {
  // The queue runs first so that the console compares against its state after this tick.
  m_queue.OnTimer();
  SayNewNotices();
  KeepAwakeInFlight();
}

void CProgramFrameApp::KeepAwakeInFlight() {
  bool on = false;
  {
    // The lock covers just this read; the inhibitor and the console are called without it.
    auto lock = g_settings->ReadLock();
    on = g_settings->system.preventSleep;
  }
  const std::wstring said = m_sleep.Want(on && m_logger && m_logger->IsLogging());
  if (!said.empty()) Say(said);
}

// "Title: body"; a title that ends a sentence is followed by a space only.
std::wstring NoticeText(const std::wstring& title, const std::wstring& body) {
  // With one part empty there is nothing to separate, and the title.back() below needs a title
  // that is not empty.
  if (body.empty() || title.empty()) return title + body;
  // "Landed!" with "12 min" gives "Landed! 12 min"; "Battery" with "low" gives "Battery: low".
  const bool sentence = std::wstring(L".!?:").find(title.back()) != std::wstring::npos;
  return title + (sentence ? L" " : L": ") + body;
}

// A program with a console says each notice as it appears and as it goes.
void CProgramFrameApp::SayNewNotices() {
  // A copy is taken under the queue's lock so that the console output happens after it is
  // released.
  std::vector<SShown> now;
  m_queue.Lock();
  for (const CNotifyMsg* message : m_queue.GetMessagesLocked())
    // A notice without words (the thermal alert) is only a sound.
    if (!message->title.empty() || !message->body.empty())
      now.push_back(SShown{message->kind, message->priority, message->title, NoticeText(message->title, message->body)});
  m_queue.Unlock();
  for (const SShown& shown : now) {
    const auto said = std::find(m_said.begin(), m_said.end(), shown);
    // The search matches kind and title only, so the text is compared here: a warning going from
    // "5 min" to "4 min" is said again, a lesser notice is not.
    if (said == m_said.end() || (shown.priority >= notify::kWarning && said->text != shown.text))
      Say(L"notice: " + shown.text);
  }
  for (const SShown& shown : m_said)
    if (std::find(now.begin(), now.end(), shown) == now.end()) Say(L"notice over: " + shown.title);
  // Replaced only after both loops, which need the previous tick's list. It also takes over texts
  // that were not said.
  m_said = std::move(now);
}

void CStatusFixListener::OnFix(const CGpsFix& fix) {
  // The whole part of the time counts days, so a value below 1 has no date. A rejected fix leaves
  // the pane's earlier lines in place.
  if (fix.quality < fix::kOk || fix.time < 1) return;
  // Made when the pane takes them: a fast replay's fixes in between cost nothing.
  m_lines.Defer([fix](std::vector<std::wstring>& lines) {
    // The console's line, one part a line: the pane is narrower than a terminal.
    lines.assign(1, L"mVentora");
    // This uses the lambda's own copy of the fix, since the caller's may be gone when the pane
    // takes the lines.
    const std::wstring line = FixLine(fix);
    for (size_t at = 0; at < line.size();) {
      // Two or more spaces part the fields and a single one stays inside: "A 1  B   C" gives "A
      // 1", "B" and "C".
      const size_t end = line.find(L"  ", at);
      lines.push_back(line.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
      // Skips the whole run of spaces. If only spaces are left the result is npos, which is beyond
      // the size and ends the loop.
      at = end == std::wstring::npos ? line.size() : line.find_first_not_of(L' ', end);
    }
  });
}
