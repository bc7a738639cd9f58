// Writing a task as an XML task file, in the form the reader takes.
#include <cwctype>

#include "core/text/DateText.h"
#include "core/xml/XmlTextWriter.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskXml.h"

namespace {

constexpr double kTaskXmlWriteU = CTaskBase::kUnset;

// Style numbers 0 to 4 index the table, so its order is part of the file format. Any other value,
// negative ones included, gives "none"; for example 3 gives "previous" and 5 gives "none".
std::wstring StyleText(int32_t style) {
  static const wchar_t* const kNames[] = {L"fixed", L"symmetric", L"next", L"previous", L"start"};
  return style >= 0 && style < 5 ? kNames[style] : L"none";
}

// Wraps a borrowed XML writer, which must outlive this object, and gathers the results of many
// writes into one flag. The caller can therefore write a whole task and ask once at the end
// whether it went well.
class CTaskXmlWriter {
 public:
  explicit CTaskXmlWriter(CXmlWriter& w) : m_w(w) {}

  void Header(CNamedTask& task, double finishAltitude);
  void Point(const CTaskRunPoint& point, int32_t index, const wchar_t* type, bool start);
  bool Ok() const { return m_ok; }
  CXmlWriter& W() { return m_w; }
  // The write passed as argument has already run when this is called, so later elements are still
  // attempted after a failure. One false keeps m_ok false for good.
  void Track(bool ok) { m_ok = m_ok && ok; }

 private:
  CXmlWriter& m_w;
  bool m_ok = true;
};

// Writes the task-wide elements into the element that is open at the time. The finish altitude is
// passed in because it comes from the last point, which is written only later.
void CTaskXmlWriter::Header(CNamedTask& task, double finishAltitude) {
  const CTaskOptions& o = task.options;
  Track(m_w.WriteIntElement(L"id", task.taskNumber));
  if (task.declarationTime != kTaskXmlWriteU) {
    std::wstring date;
    FormatIsoDateTime(date, task.declarationTime);
    Track(m_w.WriteTextElement(L"task_date", date));
  }
  Track(m_w.WriteTextElement(L"task_type", o.assignedArea ? L"assigned_area" : L"racing"));
  Track(m_w.WriteIntElement(L"task_duration", o.taskTime));
  Track(m_w.BeginElement(L"warning"));
  // Unset values are written as 0, so the internal marker does not end up in the file as if it
  // were an altitude or a speed.
  Track(m_w.WriteDoubleElement(L"min_finish_altitude", finishAltitude == kTaskXmlWriteU ? 0 : finishAltitude));
  // belowTime is an integer and has its own unset marker, so it is not compared with the double
  // one.
  Track(m_w.WriteIntElement(L"altitude_timeout", o.belowTime == CTaskOptions::kUnsetInt ? 0 : o.belowTime));
  Track(m_w.WriteDoubleElement(L"start_altitude", o.maxStartAltitude == kTaskXmlWriteU ? 0 : o.maxStartAltitude));
  Track(m_w.WriteDoubleElement(L"start_ground_speed", o.maxStartGroundSpeed == kTaskXmlWriteU ? 0 : o.maxStartGroundSpeed));
  Track(m_w.EndElement());
  // Without gates these four elements are left out altogether rather than written as zeros.
  if (o.HasGates()) {
    std::wstring gate;
    FormatIsoDateTime(gate, o.firstGateTime);
    Track(m_w.WriteTextElement(L"no_start", gate));
    Track(m_w.WriteIntElement(L"start_time_interval", o.gateInterval));
    Track(m_w.WriteIntElement(L"start_time_interval_count", o.gateCount));
    Track(m_w.WriteIntElement(L"start_time_grace_period", o.gracePeriod));
  }
  Track(m_w.WriteIntElement(L"start_event_wait_before", o.pevBefore));
  Track(m_w.WriteIntElement(L"start_event_valid_start", o.pevValidStart));
  Track(m_w.WriteIntElement(L"start_event_wait_after", o.pevAfter));
  Track(m_w.WriteBoolElement(L"start_on_entry", o.startOnEntry));
  Track(m_w.WriteBoolElement(L"multiple_starts", task.starts.GetCount() > 0));
}

void CTaskXmlWriter::Point(const CTaskRunPoint& p, int32_t index, const wchar_t* type, bool start) {
  const bool centre = p.zone.HasCentre();
  Track(m_w.BeginElement(L"point"));
  Track(m_w.WriteBoolElement(L"multiple_start", start));
  Track(m_w.WriteIntElement(L"point_index", index));
  Track(m_w.WriteTextElement(L"type", type));
  Track(m_w.WriteTextElement(L"name", p.name));
  // A zone with its own centre overrides the waypoint's position. Latitude and longitude are then
  // tested separately, and an unset one is omitted, not written as 0.
  const double lat = centre ? p.zone.latitude : p.latitude, lon = centre ? p.zone.longitude : p.longitude;
  if (lat != kTaskXmlWriteU) Track(m_w.WriteDoubleElement(L"latitude", lat));
  if (lon != kTaskXmlWriteU) Track(m_w.WriteDoubleElement(L"longitude", lon));
  if (p.elevation != kTaskXmlWriteU) Track(m_w.WriteDoubleElement(L"elevation", p.elevation));
  Track(m_w.WriteTextElement(L"oz_type", StyleText(p.zone.style)));
  Track(m_w.WriteBoolElement(L"oz_line", p.zone.lineOnly != 0));
  Track(m_w.WriteIntElement(L"oz_radius1", p.zone.r1));
  Track(m_w.WriteIntElement(L"oz_radius2", p.zone.r2));
  Track(m_w.WriteDoubleElement(L"oz_angle1", p.zone.a1));
  Track(m_w.WriteDoubleElement(L"oz_angle2", p.zone.a2));
  Track(m_w.WriteDoubleElement(L"oz_angle12", p.zone.a12));
  Track(m_w.EndElement());
}

bool HasPosition(const CTaskRunPoint& p) { return p.latitude != kTaskXmlWriteU && p.longitude != kTaskXmlWriteU; }

}  // namespace

// Returns false when the file cannot be opened, or when a write or the final close fails. The
// points are visited twice: once to learn the finish elevation for the header, and once to write
// them.
bool WriteTaskXml(CNamedTask& task, const std::wstring& path, const CTaskXmlExtras& extras) {
  CXmlTextWriter out;
  if (!out.Open(path, L"task")) return false;
  CTaskXmlWriter w(out);
  double finishAltitude = kTaskXmlWriteU;
  ForEachTaskPoint(task, ITF_LOCK_SHARED, [&](CTaskRunPoint& p, int32_t i, int32_t count) {
    // Only the last point counts as the finish. With no points the altitude stays unset and the
    // header writes 0.
    if (i == count - 1) finishAltitude = p.elevation;
  });
  w.Header(task, finishAltitude);
  w.Track(out.BeginElement(L"task_points"));
  // One running index covers takeoff, task points and landing. With a takeoff position and three
  // points they get 0, then 1 to 3, and the landing 4; without the takeoff the points begin at 0.
  int32_t index = 0;
  if (HasPosition(task.takeoff)) w.Point(task.takeoff, index++, L"takeoff", false);
  ForEachTaskPoint(task, ITF_LOCK_SHARED,
                   [&](CTaskRunPoint& p, int32_t, int32_t) { w.Point(p, index++, L"turnpoint", false); });
  if (HasPosition(task.landing)) w.Point(task.landing, index++, L"landing", false);
  for (int32_t s = 0; s < task.starts.GetCount(); ++s) {
    CTaskRunPoint* start = task.starts.GetStart(s, ITF_LOCK_SHARED);
    if (!start) continue;
    // Alternative starts are numbered by their place in the starts list, apart from the running
    // index, and are told from turnpoints by the multiple_start flag. A start that cannot be had
    // leaves a gap in the numbers.
    w.Point(*start, s, L"turnpoint", true);
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  w.Track(out.EndElement());
  w.Track(out.WriteTextElement(L"excluded_airspaces", extras.excludedAirspaces));
  w.Track(out.WriteIntElement(L"task_version", extras.taskVersion));
  // Close stands first so that it runs even when an earlier write failed; swapping the operands
  // would skip it in that case.
  return out.Close() && w.Ok();
}
