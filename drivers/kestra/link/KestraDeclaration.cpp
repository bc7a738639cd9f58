// The pilot declaration and task: "$PFLAC,S" commands to the device, each
// task point checked against the device's echo, or the same commands as the
// configuration file of a storage-card folder.
#include <cmath>

#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/kestra/link/KestraConfigFile.h"
#include "drivers/kestra/link/KestraLink.h"
#include "drivers/kestra/link/KestraPilotKeys.h"
#include "drivers/kestra/link/KestraPointText.h"
#include "drivers/kestra/link/KestraTextLink.h"

using namespace kestra;

namespace {

constexpr double kEchoTolerance = 1e-7;  // radians, about 0.6 m

// Runs parallel to kPilotKeys: WriteDeclToFolder uses one index for both, so a new key needs its
// comment at the same place here.
constexpr const char* kPilotComments[] = {"// Pilot", "// Glider type", "// Registration", "// Competition number",
                                          "// Competition class"};

// Take-off, landing and the points between; a missing end is a point without position.
CDrvTaskPoint TakeoffOf(const CDrvDeclaration& d) { return d.points.empty() ? CDrvTaskPoint() : d.points.front(); }
// A lone point counts as the take-off, so the landing is then empty.
CDrvTaskPoint LandingOf(const CDrvDeclaration& d) { return d.points.size() < 2 ? CDrvTaskPoint() : d.points.back(); }
// The test keeps the unsigned subtraction from wrapping below two points; five points give three
// inner ones.
size_t InnerCount(const CDrvDeclaration& d) { return d.points.size() < 2 ? 0 : d.points.size() - 2; }

// True when the device's answer does not hold the position that was sent.
bool EchoDiffers(const std::string& sent, std::string answer) {
  double sentLat = 0, sentLon = 0;
  // Whatever cannot be parsed, sent or echoed, counts as different.
  if (!ParseKestraPoint(sent, sentLat, sentLon)) return true;
  CutChecksum(answer);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // "$PFLAC,A,ADDWP,lat,lon,name": the point from the fourth field on.
  size_t at = 0;
  // Steps past three commas, so for "$PFLAC,A,ADDWP,lat,..." at ends as 15, the start of the
  // latitude. With fewer commas it ends as npos.
  for (int i = 0; i < 3 && at != std::string::npos; ++i) {
    at = answer.find(',', at);
    if (at != std::string::npos) ++at;
  }
  double lat = 0, lon = 0;
  if (at == std::string::npos || !ParseKestraPoint(answer.substr(at), lat, lon)) return true;
  // Positions are compared as numbers, so an echo in another notation still matches within the
  // tolerance. The name is not compared.
  return std::fabs(lat - sentLat) > kEchoTolerance || std::fabs(lon - sentLon) > kEchoTolerance;
}

}  // namespace

int CKestraLink::WriteDecl(const CDrvDeclaration& declaration) {
  int rc = 0;
  if (!IsConnected()) rc = kErrNotConnected;
  else rc = m_folderMode ? WriteDeclToFolder(declaration) : WriteDeclToDevice(declaration);
  // Cleared on each path, so that a cancel does not carry over into the next operation.
  ClearCancel();
  return rc;
}

// The order matters: the commands need text mode, the pilot texts go first, NEWTASK precedes its
// points, and the points follow in flying order from take-off to landing.
int CKestraLink::WriteDeclToDevice(const CDrvDeclaration& d) {
  Flush();
  if (!LeaveBinary()) return kErrWrite;
  for (const SPilotKey& k : kPilotKeys)
    if (const int rc = m_text->Set(k.key, WideToCp1252(d.*k.text)); rc != 0) return rc;
  // Without inner points only the pilot texts are written; no task command is sent and the device
  // is not restarted.
  if (InnerCount(d) == 0) return 0;
  // A refused task is reported to the user but is no error, as the pilot texts have already been
  // taken.
  if (m_text->NewTask() != 0) {
    DrvMessageBox(L"Task declaration not supported on this device.", L"", kDrvBoxOk);
    return 0;
  }
  int length = 0;
  bool differs = false;
  // Each point: its text within the task length, sent and checked against the echo.
  auto send = [&](const CDrvTaskPoint& point, const char* tooLong) {
    int nameLength = 0;
    const std::string text = KestraPointText(point, nameLength);
    // length adds up over the whole task. The take-off passes no message and is therefore counted
    // but not checked; each later point is checked before it is sent, so the one that exceeds the
    // limit never goes out.
    length += nameLength + kPointCost;
    if (tooLong && length > kMaxTaskLength) {
      DrvLog(tooLong, kMaxTaskLength);
      return kErrStream;
    }
    std::string answer;
    const int rc = m_text->AddWaypoint(text, answer);
    // Once one echo differs the flag stays set. The upload goes on and the user is warned a single
    // time at the end.
    if (rc == 0 && !differs) differs = EchoDiffers(text, answer);
    return rc;
  };
  if (const int rc = send(TakeoffOf(d), nullptr); rc != 0) return rc;
  // Leaves out both ends: with five points i runs over 1, 2 and 3.
  for (size_t i = 1; i + 1 < d.points.size(); ++i) {
    if (Cancelled()) return kErrCancelled;
    if (const int rc = send(d.points[i], "ERROR: Task too long, max %d chars"); rc != 0) return rc;
    ProgressPercent(static_cast<int64_t>(i), static_cast<int64_t>(d.points.size()));
  }
  if (const int rc = send(LandingOf(d), "ERROR (landing): Task too long, max %d chars"); rc != 0) return rc;
  m_text->Restart();
  // A difference is only a warning; the result is still 0.
  if (differs) DrvMessageBox(L"Warning: Declared task is different than uploaded task!", L"", kDrvBoxIconError);
  return 0;
}

// Writes the commands WriteDeclToDevice would send, with comments between them. The task is
// written even without inner points, so the file has at least the two ADDWP lines of the ends.
int CKestraLink::WriteDeclToFolder(const CDrvDeclaration& d) {
  std::wstring now;
  FormatDateTime(now, NowLocal());
  std::vector<std::string> lines = {
      "// KESTRA configuration file created with Fetchwing",
      "// Pilot data and task; the device reads them from this card",
      "// creation time: " + WideToCp1252(now),
      "",
  };
  for (size_t i = 0; i < std::size(kPilotKeys); ++i) {
    lines.push_back(kPilotComments[i]);
    lines.push_back(std::string("$PFLAC,S,") + kPilotKeys[i].key + "," + WideToCp1252(d.*kPilotKeys[i].text));
    lines.push_back("");
  }
  lines.push_back("");
  lines.push_back("// Task declaration");
  lines.push_back("$PFLAC,S,NEWTASK,Task");
  int nameLength = 0;
  lines.push_back("$PFLAC,S,ADDWP," + KestraPointText(TakeoffOf(d), nameLength));
  for (size_t i = 1; i + 1 < d.points.size(); ++i)
    lines.push_back("$PFLAC,S,ADDWP," + KestraPointText(d.points[i], nameLength));
  lines.push_back("$PFLAC,S,ADDWP," + KestraPointText(LandingOf(d), nameLength));
  // Keeps the cached lines in step with the file, so ReadDecl returns the new declaration without
  // loading it again. Unlike loaded lines these include comments and blanks, which
  // ReadKestraDeclaration passes over.
  m_configLines = lines;
  return SaveKestraConfig(m_configPath, lines) ? 0 : kErrWrite;
}

int CKestraLink::ReadDecl(CDrvDeclaration& declaration) {
  int rc = 0;
  if (!IsConnected()) {
    rc = kErrNotConnected;
  } else if (m_folderMode) {
    // Works on the lines cached by Open or by the last write; the file is not read again.
    ReadKestraDeclaration(m_configLines, declaration);
  } else {
    Flush();
    if (!LeaveBinary()) {
      rc = kErrDevice;
    } else {
      // The device is asked for the pilot texts only; the declaration's points stay as the caller
      // passed them.
      for (const SPilotKey& k : kPilotKeys) declaration.*k.text = Cp1252ToWide(m_text->Get(k.key));
    }
  }
  ClearCancel();
  return rc;
}
