/*
 * Loads the recorder's text from a file or a serial dump and keeps it in memory, where identity
 * and declaration are looked up. Opening loads the text, then Identify tidies it and requires a
 * serial number; a failure closes the link again. ReadDeclaration works on the loaded text alone,
 * while WriteDeclaration edits it and then saves or sends it whole. In serial mode a worker thread
 * shares the port, so it is stopped before a write and before the port is closed.
 */
#include "drivers/marlo/link/MarloLink.h"

#include "core/lists/StrList.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/thread/StepTimer.h"
#include "drivers/marlo/text/MarloPoint.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/thread/sync.h"

namespace {

// STX asks for the dump and DC3 ends it; CAN precedes a written text and ETX follows it; SYN is
// the keep-awake byte.
constexpr uint8_t kStx = 0x02, kEtx = 0x03, kDc3 = 0x13, kSyn = 0x16, kCan = 0x18;
constexpr const wchar_t* kRecorder = L"EW FLIGHT RECORDER";
constexpr const wchar_t* kUser = L"USER DETAILS";
constexpr const wchar_t* kDeclaration = L"FLIGHT DECLARATION";
// The numbers are the key's width, the column where the value starts and the longest value, where
// 0 means uncut. "Pilot Name" is 10 wide, its value starts after 16 characters and is cut at 32.
constexpr CEwUserKey kPilot{L"Pilot Name", 10, 16, 32}, kCompetitionId{L"Competition ID", 14, 16, 32},
    kGliderType{L"Aircraft Type", 13, 16, 32}, kGliderId{L"Aircraft ID", 11, 16, 32},
    kDescription{L"Description", 11, 18, 32}, kTakeoff{L"Take Off LatLong", 16, 18, 0},
    kStart{L"Start LatLon", 12, 18, 0}, kTurn{L"TP LatLon", 9, 18, 0}, kFinish{L"Finish LatLon", 13, 18, 0},
    kLand{L"Land LatLon", 11, 18, 0};

}  // namespace

// The "Awake" worker: a SYN to the recorder after ten quiet seconds.
class CMarloAwakeThread : public CDrvWorkerThread {
 public:
  explicit CMarloAwakeThread(CMarloLink& link) : CDrvWorkerThread(L"Awake", 0, 3), m_link(link) {}
  // Stopped here and not left to the base class, because a running step still needs DrvStep and
  // m_link of this class.
  ~CMarloAwakeThread() override { Stop(); }

 protected:
  void DrvStep() override {
    SleepWhileRunning(this, 1000);
    // Asked again after the sleep, so that a stop during the wait sends no further SYN.
    if (IsRunning()) m_link.KeepAwakeStep();
  }

 private:
  CMarloLink& m_link;
};

CMarloLink::CMarloLink() = default;

CMarloLink::~CMarloLink() {
  SetProgress(nullptr);
  Close();
}

bool CMarloLink::IsConnected() const { return m_folderMode ? !m_folder.empty() : m_port && m_port->IsOpen(); }

std::wstring CMarloLink::SerialText() const {
  // An empty serial number marks a link that has not been identified.
  if (m_serial.empty()) return {};
  return m_serial + L", FV=" + m_firmware + L", HV=" + m_hardware;
}

int CMarloLink::OpenFolder(const std::wstring& folder) {
  // The same folder opened again keeps the text already in memory; the file is not read a second
  // time.
  if (m_folderMode && IsConnected() && plat::NamesEqualNoCase(folder, m_portText)) return 0;
  Close();
  m_folderMode = true;
  const std::wstring path = folder + (folder.empty() || folder.back() != L'\\' ? L"\\" : L"") + L"EW-USER.TXT";
  DrvLog("Port open [%s]", DrvLogNarrow(folder).c_str());
  CStrList list;
  if (!list.LoadFromFile(path)) {
    Close();
    return -3;
  }
  for (int i = 0; i < list.GetSize(); ++i) m_text.Lines().push_back(list.GetAt(i));
  // Cuts the 11 characters of "EW-USER.TXT" and keeps the backslash, so the file name can be
  // appended directly when saving. A filled m_folder is also what makes the link count as
  // connected in folder mode.
  m_folder = path.substr(0, path.size() - 11);
  m_portText = folder;
  return Identify();
}

int CMarloLink::OpenSerial(const std::wstring& portText) {
  if (!m_folderMode && IsConnected() && plat::NamesEqualNoCase(portText, m_portText)) return 0;
  Close();
  m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(portText).c_str());
  if (m_port->Open(portText) != 0) {
    Close();
    return -3;
  }
  m_portText = portText;
  int rc = -3;
  // Up to three dumps are tried. A cancel leaves rc at -3 and so ends in the same closing path as
  // a failure.
  for (int attempt = 0; attempt < 3 && rc != 0; ++attempt) {
    if (Progress(0, kProgressStep) == kDrvCancelled) break;
    rc = ReadDump();
  }
  if (rc != 0) {
    Close();
    return -3;
  }
  // Started only after the dump, so no SYN is sent while the text is being received.
  StartAwake();
  return Identify();
}

// STX, then the text from its line of dashes on, ended by DC3.
int CMarloLink::ReadDump() {
  m_text.Lines().clear();
  if (Send(std::string(1, static_cast<char>(kStx))) != 0) return -3;
  std::string line;
  const uint32_t start = plat::GetTickCount();
  bool started = false;
  while (!started && plat::GetTickCount() - start < 2000) {
    // Only complete lines are considered while looking for the start; pieces ended by a time-out
    // are skipped for up to two seconds.
    if (ReadLine(line, 0) != 1) continue;
    DrvLog("DEVICE->PC: %s", line.c_str());
    const size_t dashes = line.find("----------");
    // Drops stray characters in front of the dashes, so "xx----------" still starts the text.
    if (dashes != std::string::npos && dashes > 0) line.erase(0, dashes);
    started = !line.empty() && line[0] == '-';
  }
  if (!started) return -3;
  m_text.Lines().push_back(Cp1252ToWide(line));
  while (m_text.Lines().size() < kMaxLines) {
    const int rc = ReadLine(line, static_cast<char>(kDc3));
    // A silent time-out fails the dump, but a piece already received is kept as a line of its own.
    // This also applies to a line that reaches the length limit.
    if (rc == -1 && line.empty()) return -3;
    DrvLog("DEVICE->PC: %s", line.c_str());
    m_text.Lines().push_back(Cp1252ToWide(line));
    // DC3 is the only successful end; a text that reaches kMaxLines without it is refused.
    if (rc == -2) return 0;
  }
  return -3;
}

int CMarloLink::ReadLine(std::string& out, char stop) {
  out.clear();
  // The byte read too far behind the previous line's carriage return begins this line.
  if (m_pending >= 0) out += static_cast<char>(m_pending);
  m_pending = -1;
  while (out.size() < 290) {
    uint8_t byte = 0;
    uint32_t got = 0;
    if (!m_port || m_port->Read(&byte, 1, &got, 200) < 0 || got == 0) return -1;
    if (stop && byte == static_cast<uint8_t>(stop)) return -2;
    if (byte == '\n') return 1;
    if (byte == '\r') {
      // A line may end in CR, LF or both. After CR one more byte is read: LF is swallowed,
      // anything else is held back. "A" CR "B" thus returns "A" and keeps "B" for the next call.
      if (m_port->Read(&byte, 1, &got, 100) >= 0 && got == 1 && byte != '\n') m_pending = byte;
      return 1;
    }
    out += static_cast<char>(byte);
  }
  return -1;
}

int CMarloLink::Identify() {
  // Must come before the lookups: a section title is recognised only when its dashes stand on the
  // very next line, and this removes blank lines between them.
  m_text.Normalise();
  const auto model = m_text.Get(kRecorder, L"Model Name");
  m_model = model ? L"EW " + *model : L"EW microRecorder";
  m_firmware = m_text.Get(kRecorder, L"Firmware Version").value_or(L"");
  m_hardware = m_text.Get(kRecorder, L"Hardware Version").value_or(L"") + (m_folderMode ? L"(F)" : L"");
  const auto serial = m_text.Get(kRecorder, L"Serial Number");
  if (!serial) {
    Close();
    return -20;
  }
  m_serial = *serial;
  return 0;
}

int CMarloLink::Close() {
  // Comes first because the worker sends through m_port, which is destroyed just below.
  StopAwake();
  if (m_port) m_port->Close();
  m_port.reset();
  m_text.Lines().clear();
  m_serial.clear(), m_model.clear(), m_firmware.clear(), m_hardware.clear();
  m_portText.clear();
  m_folder.clear();
  ClearCancel();
  m_declarationRead = false;
  m_folderMode = false;
  m_pending = -1;
  return 0;
}

int CMarloLink::ReadDeclaration() {
  if (!IsConnected()) return kDrvNotConnected;
  DrvLog("Reading declaration");
  CDrvDeclaration& d = m_declaration;
  d = CDrvDeclaration();
  d.pilot = m_text.Get(kUser, kPilot.key).value_or(L"");
  d.competitionId = m_text.Get(kUser, kCompetitionId.key).value_or(L"");
  d.gliderType = m_text.Get(kUser, kGliderType.key).value_or(L"");
  d.gliderId = m_text.Get(kUser, kGliderId.key).value_or(L"");
  m_text.Get(kDeclaration, kDescription.key);
  CDrvTaskPoint takeoff, landing, point;
  ParseMarloPoint(m_text.Get(kDeclaration, kTakeoff.key).value_or(L""), takeoff);
  ParseMarloPoint(m_text.Get(kDeclaration, kLand.key).value_or(L""), landing);
  // Take-off and landing get a place even when their lines are missing, so the first and last
  // points keep their meaning. Task points without a readable value are left out.
  d.points.push_back(takeoff);
  std::vector<std::wstring> task;
  if (auto start = m_text.Get(kDeclaration, kStart.key)) task.push_back(*start);
  for (const std::wstring& turn : m_text.GetAll(kDeclaration, kTurn.key)) task.push_back(turn);
  if (auto finish = m_text.Get(kDeclaration, kFinish.key)) task.push_back(*finish);
  for (const std::wstring& value : task)
    if (!value.empty() && ParseMarloPoint(value, point)) d.points.push_back(point);
  d.points.push_back(landing);
  m_declarationRead = true;
  DrvLog("Declaration read, result = %d", 0);
  ClearCancel();
  return 0;
}

int CMarloLink::WriteDeclaration() {
  if (!IsConnected()) return kDrvNotConnected;
  DrvLog("Writing declaration");
  const CDrvDeclaration& d = m_declaration;
  const CDrvTaskPoint none;
  const CDrvTaskPoint& takeoff = d.points.empty() ? none : d.points.front();
  const CDrvTaskPoint& landing = d.points.size() < 2 ? none : d.points.back();
  // The points between the first and the last; with two or fewer both iterators are the end and
  // the task is empty. Five points give a start, one turn point and a finish.
  const std::vector<CDrvTaskPoint> task(d.points.size() > 2 ? d.points.begin() + 1 : d.points.end(),
                                        d.points.size() > 2 ? d.points.end() - 1 : d.points.end());
  m_text.Set(kUser, kPilot, d.pilot);
  m_text.Set(kUser, kCompetitionId, d.competitionId);
  m_text.Set(kUser, kGliderType, d.gliderType);
  m_text.Set(kUser, kGliderId, d.gliderId);
  m_text.Set(kDeclaration, kDescription, L"Declaration");
  m_text.Set(kDeclaration, kTakeoff, FormatMarloPoint(takeoff, L"TAKE OFF"));
  if (!task.empty()) m_text.Set(kDeclaration, kStart, FormatMarloPoint(task.front(), L"START"));
  if (task.size() >= 2) m_text.Set(kDeclaration, kFinish, FormatMarloPoint(task.back(), L"FINISH"));
  m_text.Set(kDeclaration, kLand, FormatMarloPoint(landing, L"LAND"));
  // Existing turn lines keep their number, with at least ten written. For a task of four points, k
  // = 1 and 2 take real turn points and the remaining lines are filled with the empty point.
  const size_t count = std::max<size_t>(m_text.Count(kDeclaration, kTurn.key), 10);
  std::vector<std::wstring> turns;
  for (size_t k = 1; k <= count; ++k)
    turns.push_back(FormatMarloPoint(k + 1 < task.size() ? task[k] : none, L"TURN POINT"));
  m_text.SetAll(kDeclaration, kTurn, turns, kFinish.key);
  int result = 0;
  if (m_folderMode) {
    CStrList list;
    for (const std::wstring& line : m_text.Lines()) list.Add(line);
    if (!list.SaveToFile(m_folder + L"EW-USER.TXT")) result = -8;
  } else {
    // A SYN from the worker must not land in the middle of the text.
    StopAwake();
    result = Send(std::string(1, static_cast<char>(kCan)));
    const auto& lines = m_text.Lines();
    // The first failed send ends the loop, and the closing ETX is then not sent.
    for (size_t i = 0; i < lines.size() && result == 0; ++i) {
      DrvLog("PC->DEVICE: %s", DrvLogNarrow(lines[i]).c_str());
      result = Send(WideToCp1252(lines[i]) + "\r\n");
      Progress(static_cast<int>(i * 100 / lines.size()), kProgressStep);
    }
    if (result == 0) result = Send(std::string(1, static_cast<char>(kEtx)));
    if (result != 0) {
      DrvLog("  write failed, code=%d, cnt=%d", result, 0);
      result = -8;
      StartAwake();
    } else {
      plat::Sleep(300);
      std::string answer;
      // The answer is only logged; the result rests on the sends.
      ReadLine(answer, 0);
      DrvLog("DEVICE->PC: %s", answer.c_str());
    }
  }
  DrvLog("Declaration written, result = %d", result);
  ClearCancel();
  return result;
}

int CMarloLink::Send(const std::string& bytes) {
  if (!m_port || !m_port->IsOpen()) return kPortNotOpen;
  uint32_t written = 0;
  return m_port->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
}

void CMarloLink::StartAwake() {
  if (m_awake || !m_port) return;
  // Set back by 8 seconds, so the first SYN is due about 2 seconds after the start instead of 10.
  // It has to be set before the thread runs, since the thread reads it.
  m_lastAwake = plat::GetTickCount() - 8000;
  m_awake = std::make_unique<CMarloAwakeThread>(*this);
  m_awake->Start();
}

void CMarloLink::StopAwake() { m_awake.reset(); }

void CMarloLink::KeepAwakeStep() {
  // The unsigned difference stays right when the tick counter wraps around.
  if (plat::GetTickCount() - m_lastAwake <= 9999) return;
  m_lastAwake = plat::GetTickCount();
  Send(std::string(1, static_cast<char>(kSyn)));
  DrvLog("  keep awake");
}
