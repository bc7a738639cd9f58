/*
 * Builds the declaration text by appending lines to one CLines buffer: the pilot fields first,
 * then the task's C records, zones, options, name and alternative starts. The task is locked while
 * its part is written. The list form changes only how zones and options are spread over lines. The
 * two functions at the end cut a zone object's text into shape, speed and centre strings; AddZone
 * joins such strings again, so which part carries a leading comma has to agree on both sides.
 */
#include "igc/IgcDeclaration.h"

#include <cstdio>

#include "igc/FlightInfo.h"
#include "igc/IgcRecordFormat.h"
#include "waypoints/zone/OzBase.h"

namespace {
constexpr size_t kListLineLength = 70;

bool EndsWith(const std::wstring& text, const wchar_t* tail) {
  const std::wstring t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

std::wstring OrDefault(const std::wstring& key, const wchar_t* fallback) { return key.empty() ? fallback : key; }

class CLines {
 public:
  void Add(const std::wstring& line) { m_text += line + L"\r\n"; }
  const std::wstring& Text() const { return m_text; }

 private:
  std::wstring m_text;
};

void AddPilotLines(const CFlightInfo& info, CLines& lines) {
  // An empty field gives no line at all, not a key without a value.
  const std::pair<const wchar_t*, const std::wstring*> fields[] = {
      {L"HPPLTPILOT:", &info.pilot},         {L"HPCM2CREW2:", &info.secondCrew},
      {L"HPGTYGLIDERTYPE:", &info.gliderType}, {L"HPGIDGLIDERID:", &info.gliderId},
      {L"HPCCLCOMPETITIONCLASS:", &info.competitionClass}, {L"HPCIDCOMPETITIONID:", &info.competitionId}};
  for (const auto& [prefix, value] : fields)
    if (!value->empty()) lines.Add(prefix + *value);
}

void AddZone(const std::wstring& key, int index, const CDeclarationTask::SZoneText& zone, bool listForm,
             CLines& lines) {
  // Only a key that ends in OZ takes the N of the list form: LQVMOZ with index 0 gives
  // "LQVMOZN=0,". A key with another ending is used as it stands.
  const std::wstring head = (listForm && EndsWith(key, L"OZ") ? key + L"N" : key) + L"=" + std::to_wstring(index) + L",";
  if (!listForm) {
    // The centre brings its own leading comma, so an empty one leaves no stray comma behind.
    lines.Add(head + zone.shape + L"," + zone.speed + zone.centre);
    return;
  }
  lines.Add(head + zone.shape);
  lines.Add(head + zone.speed);
  // Here the centre opens its own line after the comma of the head, so its leading comma is
  // dropped.
  if (!zone.centre.empty()) lines.Add(head + (zone.centre[0] == L',' ? zone.centre.substr(1) : zone.centre));
}

// List form: the options cut at commas into lines of at most 70 characters.
void AddOptions(const std::wstring& key, const std::wstring& options, bool listForm, CLines& lines) {
  if (!listForm) {
    lines.Add(key + L"," + options);
    return;
  }
  const std::wstring head = (EndsWith(key, L"TSK") ? key + L"N" : key) + L",";
  std::wstring line = head;
  // Running up to and including size() lets a comma at the end of the options yield a last empty
  // part, so that comma is kept.
  for (size_t start = 0; start <= options.size();) {
    size_t end = options.find(L',', start);
    if (end == std::wstring::npos) end = options.size();
    const std::wstring part = options.substr(start, end - start);
    // The 1 is the joining comma. With LQVMTSK the head "LQVMTSKN," takes 9 characters and leaves
    // 61 for options. The first test keeps a line with only the head from being written; a part
    // too long for the limit gets a line of its own, uncut.
    if (line.size() > head.size() && line.size() + 1 + part.size() > kListLineLength) {
      lines.Add(line);
      line = head;
    }
    line += (line.size() > head.size() ? L"," : L"") + part;
    start = end + 1;
  }
  if (line.size() > head.size()) lines.Add(line);
}

void AddTaskPart(CDeclarationTask& task, const SDeclarationForm& form, CUnitConverter& units, CLines& lines) {
  const int count = task.GetInnerPointCount();
  std::wstring record;
  // Without a C header nothing else of the task is written, since the records below would belong
  // to no declaration.
  if (!FormatIgcCHeaderRecord(record, task.GetDeclarationTime(), task.GetFlightDate(), count, task.GetTaskNumber()))
    return;
  lines.Add(record);
  // Runs from take-off (-1) to landing (count). A point that cannot be formatted is left out and
  // the others still follow.
  for (int point = -1; point <= count; ++point)
    if (task.FormatPointRecord(point, form.zoneCentres, form.withElevations, units, record)) lines.Add(record);
  const std::wstring zoneKey = OrDefault(form.zoneKey, L"LQVMOZ");
  // Take-off and landing have no zone record. The written index is one lower than the point: inner
  // point 0 gets -1, the next one 0.
  for (int point = 0; point < count; ++point) {
    CDeclarationTask::SZoneText zone;
    if (task.FormatZone(point, form.allZones, form.zoneCentres, units, zone))
      AddZone(zoneKey, point - 1, zone, form.listForm, lines);
  }
  const std::wstring options = task.FormatOptions(units);
  if (!options.empty()) AddOptions(OrDefault(form.optionsKey, L"LQVMTSK"), options, form.listForm, lines);
  const std::wstring name = task.GetName();
  if (!name.empty()) lines.Add(OrDefault(form.nameKey, L"LQVMNAME") + L"," + name);
  const std::wstring startKey = OrDefault(form.startKey, L"LQVMSTART");
  for (int start = 0; start < task.GetStartCount(); ++start)
    if (task.FormatStartRecord(start, units, record)) lines.Add(startKey + L"," + record);
}
}  // namespace

std::wstring BuildDeclarationText(const CFlightInfo* info, CDeclarationTask* task, const SDeclarationForm& form,
                                  CUnitConverter& units) {
  CLines lines;
  if (info) AddPilotLines(*info, lines);
  if (task) {
    // The area flag is updated under the same lock and before any formatting, so that the records
    // are built from the updated task.
    task->LockTask();
    task->UpdateAreaFlag();
    AddTaskPart(*task, form, units, lines);
    task->UnlockTask();
  }
  return lines.Text();
}

std::wstring DeclarationZoneText(const COzBase& zone, CUnitConverter& units) {
  const std::wstring line = zone.FormatCup(nullptr, 0, units, L"Z");
  // Key and index end at the first comma. Without a comma, npos + 1 wraps to 0 and the whole text
  // is kept.
  return line.substr(line.find(L',') + 1);
}

CDeclarationTask::SZoneText DeclarationZoneParts(const COzBase& zone, CUnitConverter& units, bool withCentre) {
  const std::wstring text = DeclarationZoneText(zone, units);
  CDeclarationTask::SZoneText parts;
  const size_t speed = text.find(L",SpeedStyle=");
  size_t centre = text.find(L",Lat=");
  // A centre may be given by longitude alone.
  if (centre == std::wstring::npos) centre = text.find(L",Lon=");
  parts.shape = text.substr(0, speed);
  // In "Style=1,R1=500m,SpeedStyle=2,Lat=.." the marks are found at 15 and 28, so the speed part
  // is the 12 characters "SpeedStyle=2". It ends before the centre even when the centre is not
  // asked for.
  if (speed != std::wstring::npos)
    parts.speed = text.substr(speed + 1, centre == std::wstring::npos ? centre : centre - speed - 1);
  if (withCentre && centre != std::wstring::npos) parts.centre = text.substr(centre);
  return parts;
}
