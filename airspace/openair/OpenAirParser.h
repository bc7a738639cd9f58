#pragma once
// The reader of OpenAir airspace text: record letters A (class, name,
// limits, type, frequency, station), D (points, circles, arcs, airways),
// S (styles, read and ignored), T (ignored) and V (centre, direction,
// airway width). Outlines are built on the sphere of the geodesy.
//
// A line that cannot be used (a record letter alone, a coordinate or number
// that does not parse, an arc without centre) is reported by its number and
// skipped; the rest of the file still loads. So is a line whose points would
// pass the caps below: a file of nothing but circles cannot fill the memory.
#include <cstdint>
#include <string>
#include <vector>

#include "airspace/item/GeoPointArray.h"
#include "core/geo/UnitConverter.h"

class CAirspaceContainer;
class CFileAirspaceItem;
class CPointStore;

class COpenAirParser {
 public:
  // Far above the outlines of real files (a few thousand points at most).
  static constexpr int kMaxPointsPerAirspace = 50000;
  // A file may give as many points as it has bytes, and any file two million
  // (real national files give about one point per three bytes, or a few
  // hundred thousand points); never more than the last: a hostile file holds at
  // most eight bytes of outline per byte of its own.
  static constexpr int kPointsPerFileFloor = 2000000;
  static constexpr int kMaxPointsPerFile = 64000000;
  static int FilePointLimit(uint64_t fileBytes);

  // filePointLimit: the points all outlines of the file may have together.
  COpenAirParser(CAirspaceContainer* database, int fileIndex, bool loadAirspace, bool loadNotams,
                 int filePointLimit = kPointsPerFileFloor);
  ~COpenAirParser();
  COpenAirParser(const COpenAirParser&) = delete;
  COpenAirParser& operator=(const COpenAirParser&) = delete;

  // One line of the file, numbered from 1.
  void ParseLine(const std::wstring& line, int lineNumber);
  void FinishItem();
  // Numbers of the lines that could not be used.
  const std::vector<int>& GetErrorLines() const { return m_errorLines; }
  // The first line refused because the file's points ran out; 0 when none was.
  int GetPointLimitLine() const { return m_pointLimitLine; }
  int GetFilePointLimit() const { return m_filePointLimit; }

 private:
  void ParseARecord();
  void ParseDRecord();
  void ParseSRecord();
  void ParseVRecord();
  void StartItem(int type, int airspaceClass);
  void AddPendingPoint();
  void AppendPoint(const CGeoPoint& point);
  void AddPoint(double lon, double lat);
  void RefuseCutLine();
  void AddArc(double radius, double startBearing, double endBearing);
  bool SetPending(std::wstring_view text);
  bool HasPending() const { return m_pendingLat >= -10.0; }
  void ClearPending() { m_pendingLat = -100.0; }
  // The two points of a "DB" or "DY" line; false when the line waits for its second point.
  bool TwoPoints(std::wstring_view argument, double& lon1, double& lat1, double& lon2, double& lat2);
  void Error();

  CAirspaceContainer* m_database;
  int m_fileIndex;
  bool m_loadAirspace;
  bool m_loadNotams;
  CUnitConverter m_units;
  std::wstring m_raw;    // the line cut at "*", own case, not trimmed
  std::wstring m_line;   // the same trimmed and upper case
  int m_lineNumber = 0;
  double m_pendingLat = -100.0;
  double m_pendingLon = 0.0;
  double m_centreLat = 0.0;
  double m_centreLon = 0.0;
  bool m_hasCentre = false;
  int m_direction = 1;
  double m_airwayHalfWidth;
  CFileAirspaceItem* m_item = nullptr;
  CGeoPointArray m_points;
  CPointStore* m_store;  // the outlines of this file's items
  std::vector<int> m_errorLines;
  int m_filePointLimit;
  int m_pointLimitLine = 0;
  int m_filePoints = 0;      // in the outlines finished so far
  int m_lineFirstPoint = 0;  // the outline's size before the current line
  bool m_pointRefused = false;
};
