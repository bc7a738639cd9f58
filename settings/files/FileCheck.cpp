/*
 * Walks the typed file and folder names on a worker thread and collects what is wrong with them as
 * text. Step goes through the lists in a fixed order; each check splits its list into items and
 * hands its findings to AddLine. The report is shared with the dialog under a mutex, the two bar
 * positions as atomics. Once the run flag is cleared, neither the report nor the bars change.
 */
#include "settings/files/FileCheck.h"

#include <vector>

#include "airspace/database/AirspaceFolders.h"
#include "core/io/FileSystem.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/load/WpLoadFailure.h"

namespace {

std::wstring NamePart(const std::wstring& path) {
  // Cuts after the last backslash or colon: "C:\Maps\alps.vtm" and "C:alps.vtm" both give
  // "alps.vtm", and a bare name comes back whole.
  const size_t cut = path.find_last_of(L"\\:");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

std::wstring MissingLine(const std::wstring& label, const std::wstring& item) {
  return label + L": " + TranslatedText(46096, L"missing") + L" [" + item + L"]";
}

}  // namespace

CFileCheckThread::CFileCheckThread(SFileCheckNames names)
    : CWorkerThread(L"CheckThread", 0, 3), m_names(std::move(names)) {}

// Stop is called here because Step uses this class's members, which are gone by the time the base
// destructor runs.
CFileCheckThread::~CFileCheckThread() { Stop(); }

std::wstring CFileCheckThread::Report() const {
  // The copy is made under the lock, so the caller never holds a reference to text the worker is
  // extending.
  std::lock_guard<std::mutex> guard(m_lock);
  return m_report;
}

void CFileCheckThread::AddLine(int indent, const std::wstring& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Cancelled: the rest of the walk adds nothing.
  if (!IsRunning()) return;
  // The break goes in front of each line but the first, so the report has no trailing one.
  if (!m_report.empty()) m_report += L"\r\n";
  m_report += std::wstring(static_cast<size_t>(2 * indent), L' ') + text;
}

void CFileCheckThread::Progress(int lower, int upper) {
  if (!IsRunning()) return;
  // A negative position leaves that bar where it is.
  if (lower >= 0) m_lower.store(lower);
  if (upper >= 0) m_upper.store(upper);
}

// The items of a comma-separated list (quotes where needed); blanks inside names stay.
std::vector<std::wstring> Items(const std::wstring& list) {
  // Empty items are dropped: "a.txt,,b.txt" gives two names, and an empty field gives none and so
  // no "missing" line.
  CStrList items;
  items.SetDelimitedText(list, true);
  std::vector<std::wstring> out;
  for (int i = 0; i < items.GetSize(); ++i)
    if (!items.GetAt(i).empty()) out.push_back(items.GetAt(i));
  return out;
}

void CFileCheckThread::CheckFiles(const std::wstring& list, const std::wstring& label) {
  for (const std::wstring& item : Items(list))
    if (!FileExists(item)) AddLine(1, MissingLine(label, NamePart(item)));
}

// A waypoint file that is there is read as start-up reads it: one it cannot
// read, or lines of it left out, are named with the reason.
void CFileCheckThread::CheckWaypointFiles(const std::wstring& list, const std::wstring& label) {
  for (const std::wstring& item : Items(list)) {
    if (!FileExists(item)) {
      AddLine(1, MissingLine(label, NamePart(item)));
      continue;
    }
    // Each file is loaded into a container of its own that ends with the loop turn, so nothing
    // piles up from one file to the next.
    CWpContainerBase scratch;
    int32_t count = 0;
    CWpLoadedFile file;
    if (!scratch.LoadFile(item, count, false))
      AddLine(1, label + L": " + NamePart(item) + L": " + DescribeWaypointLoadFailure(item, count));
    else if (scratch.GetLoadedFile(scratch.FindLoadedFile(item), file) && !file.refusedLines.empty())
      AddLine(1, label + L": " + NamePart(item) + L": " + DescribeRefusedWaypointLines(file.refusedLines));
  }
}

void CFileCheckThread::CheckFolders(const std::wstring& list, const std::wstring& label) {
  // A folder is named with its full path, while files are cut to their name.
  for (const std::wstring& item : Items(list))
    if (!FolderExists(item)) AddLine(1, MissingLine(label, item));
}

void CFileCheckThread::Step() {
  AddLine(0, TranslatedText(46088, L"Checking files"));
  CheckFiles(m_names.terrain, TranslatedText(46089, L"Terrain"));
  Progress(1, 100);
  CheckFiles(m_names.airspace, TranslatedText(46090, L"Airspace"));
  Progress(2, 100);
  if (!HasServiceAirspaceFiles()) {
    AddLine(1, TranslatedText(46237, L"NOTAM database not present"));
    Progress(4, 100);
  }
  CheckWaypointFiles(m_names.waypoints, TranslatedText(46091, L"Waypoints"));
  Progress(5, 100);
  CheckFolders(m_names.flights, TranslatedText(46092, L"Flights folder"));
  Progress(6, 100);
  CheckFolders(m_names.settingsFolder, TranslatedText(46093, L"Settings folder"));
  Progress(7, 100);
  Progress(100, 100);
  // This must stay the last step, since AddLine and Progress ignore calls made after the flag is
  // cleared.
  SetRun(false);
}
