// Waypoints as CUP text, and the declaration: the task with the pilot and
// glider records.
#include <cmath>
#include <numbers>

#include "core/text/FormatText.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/jov302/device/Jov302Device.h"
#include "drivers/jov302/link/Jov302Link.h"
#include "drivers/jov302/records/Jov302Answers.h"

using namespace jov302;
using Head = CJov302Link::Head;

namespace {

// The host's coordinates are in radians; dividing by this gives the degrees the text functions are
// passed.
constexpr double kDegree = std::numbers::pi / 180;
constexpr int kMostDeclaredPoints = 14;

int Big16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// Reaches 100 at the last index: index 1 of 5 gives 25. A single item gives 100, which also avoids
// a division by zero.
int Percent(size_t i, size_t count) { return count > 1 ? static_cast<int>(i * 100 / (count - 1)) : 100; }

// The pilot and glider records: their lengths, then the records, payloads
// padded with zeros so that every field named reads.
struct SRecords {
  std::vector<uint8_t> pilot, glider;
  int pilotLength = 0, gliderLength = 0;
};

// Each record takes two commands: the first tells its length, which sets how long an answer the
// second waits for. The length is in byte 4 of the "O" answer but in byte 3 of the "G" answer.
// Stored records start after the three head bytes, so offsets used by callers count from there.
int ReadRecords(CJov302Link& link, SRecords& r) {
  std::vector<uint8_t> answer;
  int rc = link.Command("O\r", 11, 2000, Head::kShort, answer);
  if (rc == 0) {
    r.pilotLength = answer[4];
    rc = link.Command("O 100\r", uint32_t(r.pilotLength) + 9, 2000, Head::kShort, answer);
  }
  if (rc == 0) {
    r.pilot.assign(answer.begin() + 3, answer.end());
    rc = link.Command("G\r", 10, 2000, Head::kShort, answer);
  }
  if (rc == 0) {
    r.gliderLength = answer[3];
    rc = link.Command("G 0\r", uint32_t(r.gliderLength) + 9, 2000, Head::kShort, answer);
  }
  if (rc == 0) r.glider.assign(answer.begin() + 3, answer.end());
  // Done on failure as well, so offsets up to 63 can be read whatever the recorder sent.
  r.pilot.resize(std::max<size_t>(r.pilot.size(), 64), 0);
  r.glider.resize(std::max<size_t>(r.glider.size(), 64), 0);
  return rc;
}

}  // namespace

// Collects all waypoints as CUP text and has the host's codec parse it in one go, so a failed or
// cancelled transfer adds nothing to the set.
int CJov302Device::ReadWaypoints(CDrvWaypointSet& set) {
  CJov302Link& link = Link();
  int rc = Usable();
  std::vector<uint8_t> answer;
  if (rc == 0) rc = link.UploadMode();
  if (rc == 0) rc = link.Command("C\r", 12, 2000, Head::kShort, answer);
  // The column line comes first and must agree with the order of fields that WaypointCupLine
  // writes.
  std::string text = "name,lat,lon,elev,style,desc\r\n";
  size_t count = 0;
  uint32_t record = 0;
  // Also yields the record length, from which the length of every following answer is worked out.
  if (rc == 0 && !DecodeWaypointCount(answer, count, record)) rc = kErrShort;
  for (size_t i = 0; rc == 0 && i < count; ++i) {
    if (link.Progress(Percent(i, count)) == kErrCancelled) {
      rc = kErrCancelled;
      break;
    }
    rc = link.Command("C " + std::to_string(i) + "\r", record + 9, 2000, Head::kShort, answer);
    if (rc != 0) break;
    text += WaypointCupLine(answer) + "\r\n";
  }
  IDrvDataCodec* codec = GetDrvDataCodec();
  if (rc == 0 && (!codec || !codec->ReadCup(text, set))) rc = kDrvDataTooSmall;
  if (rc != 0) {
    DrvLog("Error reading wpts from device: %d", rc);
    return rc;
  }
  DrvLog("WP read done, returning...");
  return 0;
}

// Erases the recorder's points first, then sends one line for each waypoint and a closing "c,-1".
// A cancel skips the closing line and leaves the recorder with the points sent so far.
int CJov302Device::WriteWaypoints(const CDrvWaypointSet& set) {
  CJov302Link& link = Link();
  int rc = Usable();
  std::vector<uint8_t> answer;
  if (rc == 0) rc = link.Wake();
  if (rc == 0) rc = link.Command("cle poi\r", 14, 10000, Head::kNone, answer);
  if (rc == 0) rc = link.DownloadMode();
  for (size_t i = 0; rc == 0 && i < set.waypoints.size(); ++i) {
    const CDrvWaypoint& w = set.waypoints[i];
    // Styles 3, 5 and 6 give 11, style 4 gives 9 and the rest give 1.
    const int flags = w.style == 3 || w.style == 5 || w.style == 6 ? 11 : w.style == 4 ? 9 : 1;
    // The line carries the index from 0 and, later, the same number from 1. Name and description
    // are cut or padded with blanks to exactly 12 characters.
    std::string line = FormattedText("c,%zu,%s,%s,%.0f,%zu,%d,%-12.12s,%-12.12s", i,
                                     LatitudeText(w.latitude / kDegree).c_str(),
                                     LongitudeText(w.longitude / kDegree).c_str(), w.elevation, i + 1, flags,
                                     WideToCp1252(w.name).c_str(), WideToCp1252(w.description).c_str());
    // The sum covers the bytes before ",~", not the suffix or the "\r"; "c," alone would give 99 +
    // 44 = 143. The unsigned type keeps bytes above 127 positive.
    int sum = 0;
    for (unsigned char c : line) sum += c;
    line += FormattedText(",~%d\r", sum);
    link.Command(line, 9, 2000, Head::kShort, answer);
    if (link.Progress(Percent(i, set.waypoints.size())) == kErrCancelled) rc = kErrCancelled;
  }
  if (rc == 0) rc = link.Command("c,-1\r", 9, 10000, Head::kShort, answer);
  if (rc != 0) {
    DrvLog("Error writing wpts to device: %d", rc);
    return rc;
  }
  DrvLog("WP write done, returning...");
  return 0;
}

// The declaration is emptied first, so nothing of its former content survives a failure. Points
// come from the "D" answer, the pilot and glider fields from their two records.
int CJov302Device::ReadDecl(CDrvDeclaration& declaration) {
  CJov302Link& link = Link();
  declaration = CDrvDeclaration();
  int rc = Usable();
  std::vector<uint8_t> answer;
  if (rc == 0) rc = link.UploadMode();
  if (rc == 0) rc = link.Command("D\r", 321, 5000, Head::kLong, answer);
  if (rc == 0) DecodeDeclaredPoints(answer, kMostDeclaredPoints, declaration);
  SRecords records;
  if (rc == 0) rc = ReadRecords(link, records);
  if (rc == 0) DecodePilotAndGlider(records.pilot, records.glider, declaration);
  if (rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  DrvLog("Declaration read done, returning...");
  return 0;
}

// Tests GetStatus instead of Usable because a CNv takes declarations too. It gets the points only;
// the pilot and glider records are neither read nor written for it.
int CJov302Device::WriteDecl(const CDrvDeclaration& d) {
  CJov302Link& link = Link();
  int rc = GetStatus();
  std::vector<uint8_t> answer;
  if (rc == 0) rc = link.DownloadMode();
  // The task's points: the declaration's take-off and landing stay off the recorder.
  for (size_t i = 1; rc == 0 && i + 1 < d.points.size(); ++i) {
    const CDrvTaskPoint& p = d.points[i];
    // Numbers start at 128: a declaration of five points sends points 1 to 3 as 128, 129 and 130.
    // With fewer than three points none is sent.
    rc = link.Command(FormattedText("D,%zu,%s,%s,%s\r", 128 + i - 1, LatitudeText(p.latitude / kDegree).c_str(),
                                    LongitudeText(p.longitude / kDegree).c_str(), WideToCp1252(p.name).c_str()),
                      9, 2000, Head::kShort, answer);
    if (rc == 0 && link.Progress(10 * int(i - 1)) == kErrCancelled) rc = kErrCancelled;
  }
  // Closes the list of points, and is sent even when there were none.
  if (rc == 0) rc = link.Command("D,255\r", 9, 10000, Head::kShort, answer);
  SRecords r;
  // The lines below replace whole records, so the current ones are read first and the fields the
  // declaration does not have are sent back from them.
  if (rc == 0 && !link.IsCnv()) rc = ReadRecords(link, r);
  if (rc == 0 && !link.IsCnv()) {
    const std::vector<uint8_t>& o = r.pilot;
    std::string line = "O," + FormattedText("%-24.24s", WideToCp1252(d.pilot).c_str());
    // Bytes 28 to 33 go out as single numbers, 34 to 45 as six 16-bit numbers. ReadRecords has
    // padded the record to 64 bytes, so these offsets exist.
    for (int i = 28; i < 34; ++i) line += FormattedText(",%d", o[size_t(i)]);
    for (int i = 34; i < 46; i += 2) line += FormattedText(",%d", Big16(&o[size_t(i)]));
    line += FormattedText(",%d,%d,%d,%d\r", o[46], o[47], Big16(&o[48]), Big16(&o[52]));
    rc = link.Command(line, 9, 2000, Head::kShort, answer);
    const std::vector<uint8_t>& g = r.glider;
    std::string id = WideToCp1252(d.gliderId);
    // The blank is added only between two texts that are both present: "D-1234" and "AB" give
    // "D-1234 AB". The line below cuts the result to 12 characters.
    if (!id.empty() && !d.competitionId.empty()) id += " ";
    id += WideToCp1252(d.competitionId);
    line = FormattedText("G,%-12.12s,%-12.12s,%d,%d,%d,%d,%d,0,%d", WideToCp1252(d.gliderType).c_str(), id.c_str(),
                         g[24], g[25], g[26], Big16(&g[28]), Big16(&g[30]), Big16(&g[34]));
    // Bytes 36 and 37 exist only in a record of at least 38 bytes; a shorter one gets a line
    // without this field.
    if (r.gliderLength > 37) line += FormattedText(",%d", Big16(&g[36]));
    // Sent only if the pilot line was accepted, so a failure there leaves the glider record
    // untouched.
    if (rc == 0) rc = link.Command(line + "\r", 9, 2000, Head::kShort, answer);
  }
  if (rc != 0) {
    DrvLog("Error writing declaration to device: %d", rc);
    return rc;
  }
  DrvLog("Declaration write done, returning...");
  return 0;
}
