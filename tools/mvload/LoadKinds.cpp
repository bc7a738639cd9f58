/*
 * Chooses which loader a file goes to, either from the extension of its path or from a word the
 * user typed.
 */
#include "tools/mvload/LoadKinds.h"

#include "waypoints/load/WpFormat.h"

LoadKind KindOfFile(const std::wstring& path) {
  const std::wstring ext = WpFileExtension(path);
  if (ext == L".igc") return LoadKind::kIgc;
  if (ext == L".nmea" || ext == L".log") return LoadKind::kNmea;
  if (ext == L".vtm") return LoadKind::kMap;
  // Asked after the fixed extensions, so those keep their kind whatever the waypoint detector
  // would say.
  if (DetectWaypointFormat(nullptr, path) != kWpFormatNone) return LoadKind::kWaypoints;
  return LoadKind::kAirspace;
}

bool KindFromName(const std::string& name, LoadKind& kind) {
  static const std::pair<const char*, LoadKind> kNames[] = {
      {"waypoints", LoadKind::kWaypoints}, {"airspace", LoadKind::kAirspace}, {"igc", LoadKind::kIgc},
      {"nmea", LoadKind::kNmea},           {"map", LoadKind::kMap},
  };
  for (const auto& [text, value] : kNames)
    if (name == text) {
      // Written only on a match: on false the caller's kind stays unchanged.
      kind = value;
      return true;
    }
  return false;
}
