// Reading an XML task file into a task.
#include <cmath>
#include <cwctype>

#include "config/settings/Settings.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "core/xml/VtxXmlDoc.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskXml.h"

namespace {

constexpr double kTaskXmlReadU = CTaskBase::kUnset;
// Thresholds below 24 N and west of 32 W: the start top rule of the American tasks.
constexpr double kStartTopLongitude = -32.0 * 0.017453292519943295;
constexpr double kStartTopLatitude = 24.0 * 0.017453292519943295;

std::wstring TaskXmlReadLower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// A value whose magnitude is below 1 counts as unset.
double AtLeastOne(double value) { return std::fabs(value) < 1.0 ? kTaskXmlReadU : value; }

// Case does not matter. Missing or unknown text gives the unset style, with which the zone
// preparation leaves the axis a12 as it was read.
int32_t StyleOf(const std::wstring& text) {
  const std::wstring t = TaskXmlReadLower(text);
  if (t == L"fixed") return kOzFixed;
  if (t == L"symmetric") return kOzSymmetric;
  if (t == L"next") return kOzNext;
  if (t == L"previous") return kOzPrevious;
  if (t == L"start") return kOzStart;
  return kOzStyleUnset;
}

// Visits the child elements of that name in file order until fn returns false. A null parent
// visits nothing, so the result of a failed lookup can be passed in directly.
template <class Fn>
void ForChildren(TiXmlElement* parent, const wchar_t* name, Fn fn) {
  if (!parent) return;
  for (TiXmlElement* e = CVtxXmlDoc::FirstChildElement(parent); e; e = CVtxXmlDoc::NextSiblingElement(e))
    if (CVtxXmlDoc::GetName(e) == name && !fn(e)) return;
}

// Carries one read of one document. Read calls the other steps in a fixed order, and a step that
// returns false has set the error; undoing what was already stored is left to ReadTaskXml.
class CTaskXmlReader {
 public:
  CTaskXmlReader(CNamedTask& task, CVtxXmlDoc& doc, CTaskXmlExtras& extras)
      : m_task(task), m_doc(doc), m_root(doc.GetRoot()), m_extras(extras) {}

  bool Read(std::wstring& error);

 private:
  void ReadHeader();
  double ReadWarnings();
  void ReadStartRules();
  bool ReadPoints(std::wstring& error);
  void ReadStarts(TiXmlElement* list);
  bool ReadChangeLog(int32_t version, std::wstring& error);
  TiXmlElement* Child(TiXmlElement* parent, const wchar_t* name) {
    TiXmlElement* child = nullptr;
    return parent && m_doc.FindChild(parent, name, &child) ? child : nullptr;
  }

  CNamedTask& m_task;
  CVtxXmlDoc& m_doc;
  TiXmlElement* m_root;
  CTaskXmlExtras& m_extras;
};

void CTaskXmlReader::ReadHeader() {
  m_task.taskNumber = m_doc.GetChildInt(m_root, L"id", 0);
  const std::wstring date = m_doc.GetChildString(m_root, L"task_date", L"");
  if (!date.empty()) m_task.declarationTime = ParseIsoDateTime(date);
  // Only ever switched on here; Read calls ApplyAreaFlag once the points exist.
  if (TaskXmlReadLower(m_doc.GetChildString(m_root, L"task_type", L"")) == L"assigned_area") m_task.options.assignedArea = true;
  m_task.options.taskTime = m_doc.GetChildInt(m_root, L"task_duration", m_task.options.taskTime);
}

// The minimum finish altitude, applied once the points are there.
double CTaskXmlReader::ReadWarnings() {
  TiXmlElement* w = Child(m_root, L"warning");
  if (!w) return kTaskXmlReadU;
  CTaskOptions& o = m_task.options;
  const double finish = AtLeastOne(m_doc.GetChildDouble(w, L"min_finish_altitude", 0));
  const int32_t timeout = m_doc.GetChildInt(w, L"altitude_timeout", 0);
  o.belowTime = timeout == 0 ? CTaskOptions::kUnsetInt : timeout;
  // One figure of the file sets two options. A missing or zero altitude, and 0.5 as well, becomes
  // unset through AtLeastOne.
  o.belowAltitude = o.maxStartAltitude = AtLeastOne(m_doc.GetChildDouble(w, L"start_altitude", 0));
  o.maxStartGroundSpeed = AtLeastOne(m_doc.GetChildDouble(w, L"start_ground_speed", 0));
  return finish;
}

void CTaskXmlReader::ReadStartRules() {
  CTaskOptions& o = m_task.options;
  const std::wstring gate = m_doc.GetChildString(m_root, L"no_start", L"");
  const double gateTime = gate.empty() ? 0 : ParseIsoDateTime(gate);
  // A missing gate, or one that parses to 0, leaves the gate options as they are, even if the file
  // has an interval or count.
  if (gateTime != 0) {
    o.firstGateTime = DayFraction(gateTime);
    if (g_settings) {
      auto lock = g_settings->WriteLock();
      g_settings->taskOptions.gateSetPending = true;
    }
    o.gateInterval = m_doc.GetChildInt(m_root, L"start_time_interval", o.gateInterval);
    o.gateCount = m_doc.GetChildInt(m_root, L"start_time_interval_count", o.gateCount);
    o.gracePeriod = m_doc.GetChildInt(m_root, L"start_time_grace_period", o.gracePeriod);
  }
  o.pevBefore = m_doc.GetChildInt(m_root, L"start_event_wait_before", o.pevBefore);
  o.pevValidStart = m_doc.GetChildInt(m_root, L"start_event_valid_start", o.pevValidStart);
  o.pevAfter = m_doc.GetChildInt(m_root, L"start_event_wait_after", o.pevAfter);
  o.startOnEntry = m_doc.GetChildBool(m_root, L"start_on_entry", o.startOnEntry);
}

void CTaskXmlReader::ReadStarts(TiXmlElement* list) {
  ForChildren(list, L"point", [this](TiXmlElement* e) {
    if (!m_doc.GetChildBool(e, L"multiple_start", false)) return true;
    CTaskRunPoint* start = CTaskRunPoint::Alloc();
    ReadTaskXmlPoint(m_doc, e, *start);
    m_task.starts.Add(start);
    start->Release();
    return true;
  });
}

// Takes the points by point_index from 0 upwards, not in file order, searching the list anew for
// each index. The first index without an element ends the read without an error: with 0, 1 and 3
// only two points are read. Of two elements with the same index the first counts, and a landing
// ends the read at once.
bool CTaskXmlReader::ReadPoints(std::wstring& error) {
  TiXmlElement* list = Child(m_root, L"task_points");
  // Elements marked multiple_start become alternative starts only if the root allows it; the loop
  // below passes over them in either case.
  if (m_doc.GetChildBool(m_root, L"multiple_starts", false)) ReadStarts(list);
  for (int32_t k = 0;; ++k) {
    TiXmlElement* found = nullptr;
    ForChildren(list, L"point", [&](TiXmlElement* e) {
      if (m_doc.GetChildBool(e, L"multiple_start", false) || m_doc.GetChildInt(e, L"point_index", -1) != k)
        return true;
      found = e;
      return false;
    });
    if (!found) return true;
    if (m_task.GetCount() >= kMaxTaskXmlPoints) {
      error = L"The task file has more than " + std::to_wstring(kMaxTaskXmlPoints) + L" points.";
      return false;
    }
    const std::wstring type = TaskXmlReadLower(m_doc.GetChildString(found, L"type", L""));
    if (type == L"takeoff") {
      ReadTaskXmlPoint(m_doc, found, m_task.takeoff);
    } else if (type == L"landing") {
      ReadTaskXmlPoint(m_doc, found, m_task.landing);
      return true;
    } else {
      CTaskRunPoint* point = CTaskRunPoint::Alloc();
      ReadTaskXmlPoint(m_doc, found, *point);
      m_task.AddPoint(point);
      // The task holds its own reference, so the one from Alloc is given up.
      point->Release();
    }
  }
}

bool CTaskXmlReader::ReadChangeLog(int32_t version, std::wstring& error) {
  TiXmlElement* log = Child(m_root, L"changelog");
  // No version or no log is no error; the change log just stays empty.
  if (version <= 0 || !log) return true;
  // Checked before the vector below is sized from the file's number.
  if (version > kMaxTaskXmlVersion) {
    error = L"The task file claims version " + std::to_wstring(version) + L"; at most " +
            std::to_wstring(kMaxTaskXmlVersion) + L" can be read.";
    return false;
  }
  // The first entry of each version, found in one pass: a line per version
  // from 0 to the file's own, empty where none was logged.
  std::vector<TiXmlElement*> first(size_t(version) + 1, nullptr);
  ForChildren(log, L"log", [&](TiXmlElement* e) {
    const int32_t v = m_doc.GetChildInt(e, L"version", -1);
    // Of several entries for a version the first is kept, and numbers outside the range are
    // dropped. Version 2 with entries for 0 and 2 gives three lines, the second empty.
    if (v >= 0 && v <= version && !first[size_t(v)]) first[size_t(v)] = e;
    return true;
  });
  for (TiXmlElement* e : first) {
    std::wstring line;
    if (e) {
      std::wstring time;
      FormatTime(time, ParseIsoDateTime(m_doc.GetChildString(e, L"updated_at", L"")), true);
      line = time + L": " + m_doc.GetChildString(e, L"notes", L"");
    }
    // An empty line is stored too, so that a line's index is its version.
    m_extras.changeLog.push_back(line);
  }
  return true;
}

// The finish altitude is read with the warnings but has to wait for the points, as it overwrites
// the elevation of the last one. The airspaces and the version come last, so a refused point list
// never reaches them.
bool CTaskXmlReader::Read(std::wstring& error) {
  if (!m_root) {
    error = L"The task file has no root element.";
    return false;
  }
  const int32_t callersVersion = m_extras.taskVersion;
  ReadHeader();
  const double finishAltitude = ReadWarnings();
  ReadStartRules();
  if (!ReadPoints(error)) return false;
  m_task.ApplyAreaFlag();
  const int32_t count = m_task.GetCount();
  if (finishAltitude != kTaskXmlReadU && count > 0) {
    // Null if the lock is not had within the time-out; the finish then keeps the elevation from
    // its own element.
    CTaskRunPoint* last = m_task.GetPoint(count - 1, ITF_LOCK_EXCLUSIVE);
    if (last) {
      last->elevation = finishAltitude;
      last->Unlock(ITF_LOCK_EXCLUSIVE);
      last->Release();
    }
  }
  if (m_task.options.maxStartAltitude != kTaskXmlReadU && count > 0) {
    CTaskRunPoint* first = m_task.GetPoint(0, ITF_LOCK_SHARED);
    // The limits are in radians, as the file's coordinates are taken to be. A start at 40 N 100 W
    // sets the option, one at 50 N 10 E does not; a missing latitude is -16384 and fails the test.
    if (first && first->longitude < kStartTopLongitude && first->latitude > kStartTopLatitude)
      m_task.options.startTop = true;
    if (first) {
      first->Unlock(ITF_LOCK_SHARED);
      first->Release();
    }
  }
  m_extras.excludedAirspaces = m_doc.GetChildString(m_root, L"excluded_airspaces", L"");
  m_extras.taskVersion = m_doc.GetChildInt(m_root, L"task_version", callersVersion);
  return ReadChangeLog(m_extras.taskVersion, error);
}

}  // namespace

// Missing coordinates become unset, while a missing name or zone size keeps what the point already
// had.
void ReadTaskXmlPoint(CVtxXmlDoc& doc, TiXmlElement* e, CTaskRunPoint& point) {
  point.name = doc.GetChildString(e, L"name", point.name);
  point.latitude = doc.GetChildDouble(e, L"latitude", kTaskXmlReadU);
  point.longitude = doc.GetChildDouble(e, L"longitude", kTaskXmlReadU);
  point.elevation = doc.GetChildDouble(e, L"elevation", kTaskXmlReadU);
  COzTrack& zone = point.zone;
  zone.style = StyleOf(doc.GetChildString(e, L"oz_type", L""));
  zone.lineOnly = doc.GetChildBool(e, L"oz_line", zone.lineOnly != 0);
  zone.latitude = point.latitude;
  zone.longitude = point.longitude;
  zone.r1 = doc.GetChildInt(e, L"oz_radius1", zone.r1);
  zone.r2 = doc.GetChildInt(e, L"oz_radius2", zone.r2);
  zone.a1 = doc.GetChildDouble(e, L"oz_angle1", zone.a1);
  zone.a2 = doc.GetChildDouble(e, L"oz_angle2", zone.a2);
  zone.a12 = doc.GetChildDouble(e, L"oz_angle12", zone.a12);
  // While this flag is set, preparing the zones applies the default zone to the point, so it is
  // cleared to keep what was just read.
  zone.defaultZone = 0;
}

bool ReadTaskXml(CNamedTask& task, CStrm& stream, CTaskXmlExtras& extras, std::wstring* error) {
  task.Clear();
  const int32_t callersVersion = extras.taskVersion;
  extras = CTaskXmlExtras();
  extras.taskVersion = callersVersion;
  std::wstring why;
  CVtxXmlDoc doc;
  bool ok = doc.LoadFromStream(stream, 0);
  if (!ok) why = L"The task file is no readable XML document.";
  ok = ok && CTaskXmlReader(task, doc, extras).Read(why);
  if (!ok) {
    task.Clear();
    extras = CTaskXmlExtras();
    if (error) *error = why;
  }
  // Also runs after a refusal, so that the figures belong to the cleared task.
  task.UpdateStatistics();
  return ok;
}
