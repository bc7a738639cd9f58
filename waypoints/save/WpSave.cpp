/*
 * Writes the loaded files back, grouped by the file they end up in. SaveWaypoints works out one
 * target per loaded file, in the same order, so an index into the targets is also the container's
 * file index. Picture packages are written one by one; the others go through SaveCupGroup, which
 * joins the CUP parts of all files sharing a target. One failure does not stop the remaining
 * files, but it keeps the modified flags set.
 */
#include "waypoints/save/WpSave.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/io/PathText.h"
#include "core/io/StrmHeap.h"
#include "platform/os/fs/fs.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cupx/Cupx.h"

namespace {

bool IsArchivePath(const std::wstring& path) {
  return WpTextEqualNoCase(std::wstring_view(path).substr(RemoveExtension(path).size()), L".cupx");
}

constexpr std::string_view kTasksMarker = "-----Related Tasks-----\r\n";

// One file's CUP text, cut into its header, its waypoint lines and its task
// lines (after the tasks marker).
struct CCupParts {
  std::string header, points, tasks;
};

bool CupParts(CWpContainerBase& container, int32_t fileIndex, CCupParts& parts) {
  CStrmHeap text;
  if (!container.WriteCup(&text, fileIndex)) return false;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  text.GetBuffer(&data, &size);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Without a line break find gives npos, and npos + 1 wraps to 0: the header is then empty and
  // the whole text counts as waypoint lines.
  const size_t headerEnd = std::min(bytes.size(), bytes.find('\n') + 1);
  parts.header = bytes.substr(0, headerEnd);
  bytes.remove_prefix(headerEnd);
  const size_t marker = bytes.find(kTasksMarker);
  parts.points = bytes.substr(0, marker);
  // The marker itself is dropped, so that the joined file carries it once, however many parts have
  // tasks.
  parts.tasks = marker == std::string_view::npos ? std::string() : std::string(bytes.substr(marker + kTasksMarker.size()));
  return true;
}

// The files whose ".cup" names are the same ("a.dat" and "a.wpt", or "a.cup"
// itself) go into that one file together, so none overwrites another; it is
// replaced whole, so a failure or a power cut leaves the old file.
bool SaveCupGroup(CWpContainerBase& container, const std::vector<std::wstring>& targets, size_t first) {
  std::string header, points, tasks;
  std::vector<int32_t> group;
  for (size_t i = first; i < targets.size(); ++i) {
    if (!WpTextEqualNoCase(targets[i], targets[first])) continue;
    CCupParts parts;
    // Leaving here, before anything is written, keeps the target as it was; a partial group would
    // lose the waypoints of the file that failed.
    if (!CupParts(container, int32_t(i), parts)) return false;
    // The header must stand once at the top, so it is replaced each time, not appended, and the
    // last file's header is the one written.
    header = parts.header;
    points += parts.points;
    tasks += parts.tasks;
    group.push_back(int32_t(i));
  }
  std::string text = header + points;
  if (!tasks.empty()) text += std::string(kTasksMarker) + tasks;
  if (plat::ReplaceFileContent(targets[first], text.data(), text.size()) != plat::kFsOk) return false;
  // The container learns the new path only after the write succeeded: "a.dat" is from then on
  // known as "a.cup".
  for (int32_t i : group) container.SetLoadedFilePath(i, targets[first]);
  return true;
}

bool SavedWithEarlier(const std::vector<std::wstring>& targets, size_t i) {
  for (size_t j = 0; j < i; ++j)
    if (WpTextEqualNoCase(targets[j], targets[i])) return true;
  return false;
}

}  // namespace

bool SaveWaypoints(CWpContainerBase& container, std::wstring& outPath) {
  outPath.clear();
  CRteContainerBase* routes = container.GetRteContainer();
  if (!container.IsModified() && !(routes && routes->IsModified())) return true;
  const int32_t files = container.GetLoadedFileCount();
  if (files == 0) return false;
  std::vector<std::wstring> targets;
  std::vector<bool> archives;
  for (int32_t i = 0; i < files; ++i) {
    CWpLoadedFile file;
    container.GetLoadedFile(i, file);
    archives.push_back(IsArchivePath(file.path));
    targets.push_back(archives.back() ? file.path : ChangeExtension(file.path, L".cup"));
    if (i == 0 && !archives.back()) outPath = file.path;
  }
  bool saved = true;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (archives[i]) {
      // The write stands before "&& saved" on purpose: the other way round, one failure would
      // short-circuit the writes of all later files.
      saved = WriteCupxPoints(container, targets[i]) && saved;
    } else if (!SavedWithEarlier(targets, i)) {
      saved = SaveCupGroup(container, targets, i) && saved;
    }
  }
  if (!saved) return false;
  container.SetModified(false);
  if (routes) routes->SetModified(false);
  return true;
}
