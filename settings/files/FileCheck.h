#pragma once
// The file check: the "CheckThread" worker walks the names typed on the Files
// page (terrain, airspace and waypoint files, flights and settings folders)
// and reports each one that is missing (a waypoint file it cannot read, and
// lines of it left out, too), moving two progress positions. The
// report is kept here under its lock; the dialog shows it on its timer, so
// the thread never touches a window. Cancel clears the run flag: nothing is
// added after it.
#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "core/thread/WorkerThread.h"

struct SFileCheckNames {
  std::wstring terrain;
  std::wstring airspace;
  std::wstring waypoints;
  std::wstring flights;
  std::wstring settingsFolder;
  std::wstring profile;  // carried, not checked
};

class CFileCheckThread : public CWorkerThread {
 public:
  explicit CFileCheckThread(SFileCheckNames names);
  ~CFileCheckThread() override;

  void Step() override;
  // The report so far: one line a missing item, lines joined by "\r\n".
  std::wstring Report() const;
  // Lower and upper bar, 0..100.
  int LowerBar() const { return m_lower.load(); }
  int UpperBar() const { return m_upper.load(); }

 private:
  void AddLine(int indent, const std::wstring& text);
  void Progress(int lower, int upper);
  void CheckFiles(const std::wstring& list, const std::wstring& label);
  void CheckWaypointFiles(const std::wstring& list, const std::wstring& label);
  void CheckFolders(const std::wstring& list, const std::wstring& label);

  SFileCheckNames m_names;
  mutable std::mutex m_lock;  // the report
  std::wstring m_report;
  std::atomic<int> m_lower{0};
  std::atomic<int> m_upper{0};
};
