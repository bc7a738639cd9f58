#pragma once
// The alias files: the network database ("*.fln": the traffic network's
// hex-record list, or an XML list), the user's "Radar.xml" (written UTF-8,
// read UTF-8 or in the locale's ANSI code page as older versions wrote it)
// and the old "radar.txt" list.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "flight/traffic/RadarAliasItem.h"

namespace radar_files {
// One entry as read, before it joins the database.
using EntrySink = std::function<void(const CRadarAliasItem&)>;

// The "*.fln" to read: the name that sorts last (case-insensitive, hidden
// names skipped); empty when none.
std::wstring FindNetworkDatabase(const std::wstring& folder);
bool ReadNetworkDatabase(const std::wstring& path, const EntrySink& sink, const std::atomic<bool>* stop);
// An XML alias list (root, one element per entry with its id attribute).
bool ReadXmlAliases(const std::string& bytes, wchar_t source, const EntrySink& sink, const std::atomic<bool>* stop);
bool ReadRadarXml(const std::wstring& path, const EntrySink& sink, const std::atomic<bool>* stop);
// Stops at a line without '=', an unknown section header or the stop flag:
// false, the entries before it kept.
bool ReadRadarTxt(const std::wstring& path, const EntrySink& sink, const std::atomic<bool>* stop);
bool WriteRadarXml(const std::wstring& path, const std::vector<const CRadarAliasItem*>& userEntries);
}  // namespace radar_files
