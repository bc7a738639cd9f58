/*
 * Collects problems with data files as they are met and later shows them as a single warning. The
 * Note functions add to a list under a lock, and PostDataLoadFailures empties it into one notice.
 * With no notify queue yet, the list is left untouched for a later call.
 */
#include "programs/mventora/startup/DataLoadNotices.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"

namespace {
constexpr int kDataFileKind = 55;
constexpr uint32_t kShownMs = 30000;

struct SFailure {
  std::wstring title;
  std::wstring text;
};
std::mutex g_lock;  // guards g_failures: loads run at start-up and on the UI thread
std::vector<SFailure> g_failures;
}  // namespace

void NoteDataLoadFailure(const std::wstring& title, const std::wstring& path, const std::wstring& what) {
  NoteDataFileProblem(title + L" not loaded", path, what);
}

void NoteDataFileProblem(const std::wstring& title, const std::wstring& path, const std::wstring& what) {
  // A path where nothing exists is not reported: only a file or folder that is there can count as
  // a problem.
  if (!FileExists(path) && !FolderExists(path)) return;
  std::lock_guard<std::mutex> lock(g_lock);
  g_failures.push_back({title, GetFileNamePart(path) + L": " + what});
}

void PostDataLoadFailures() {
  if (!GetNotifyQueue()) return;
  std::vector<SFailure> failures;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    // Swapping takes the whole list at once, so the lock is not held while posting and no failure
    // is shown twice.
    failures.swap(g_failures);
  }
  if (failures.empty()) return;
  // One notice (a second of its kind would replace it): several failures are named together.
  std::wstring title = failures.front().title, text;
  // One failure keeps its own title; three give "3 data files not loaded", with their texts joined
  // by "; ".
  if (failures.size() > 1) title = std::to_wstring(failures.size()) + L" data files not loaded";
  for (const SFailure& f : failures) text += (text.empty() ? L"" : L"; ") + f.text;
  PostNotification(kDataFileKind, notify::kWarning, kShownMs, title, text);
}
