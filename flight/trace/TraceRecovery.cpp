// "mqv_histbuf.rcv": the capacity, then one 56-byte blob per point, oldest
// first; later points are appended as further blobs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/io/StateArchive.h"
#include "flight/trace/FlightTrace.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr int32_t kPointBytes = sizeof(TracePoint);
constexpr int32_t kBlobBytes = 4 + kPointBytes;
// No configured size is larger: a larger stored capacity is not ours (and
// a short file claiming millions of points would take their room).
constexpr int32_t kLargestCapacity = CFlightTrace::kMaxCapacity;

bool WritePoint(CStateArchive& archive, const TracePoint& p) { return archive.WriteBlob(&p, kPointBytes); }

// One blob that is exactly one point; anything else refuses the file.
bool ReadPoint(CStateArchive& archive, TracePoint& p) {
  int32_t size = 0;
  if (!archive.ReadInt(size) || size != kPointBytes) return false;
  int64_t words[kPointBytes / 8];
  for (int64_t& word : words)
    if (!archive.ReadInt64(word)) return false;
  std::memcpy(&p, words, kPointBytes);
  return true;
}
}  // namespace

bool CFlightTrace::LoadState() {
  int32_t stored = 0;
  std::vector<TracePoint> points;
  const bool ok = m_file.Load([&](CStateArchive& archive) {
    if (!archive.ReadInt(stored) || stored <= 0 || stored > kLargestCapacity) return false;
    // Only whole blobs are read: a cut last one (the crash came during an
    // append) costs that point alone.
    points.resize(static_cast<size_t>(std::min<int64_t>(stored, archive.GetRemaining() / kBlobBytes)));
    for (TracePoint& p : points)
      if (!ReadPoint(archive, p)) return false;
    return true;
  });
  const int32_t configured = GetCapacity();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!ok) {
      ResetLocked(configured);
      return false;
    }
    if (stored == 0) return true;  // recovery is off
    ResetLocked(std::max(stored, configured));
    for (const TracePoint& p : points) {
      if (m_count >= m_capacity) break;
      m_points[m_count++] = p;
      Extend(p);
    }
  }
  return SaveState(true);
}

bool CFlightTrace::WriteFullLocked(CStateArchive& archive) {
  archive.Open(CStateArchive::kWrite);
  archive.WriteInt(m_capacity);
  for (int32_t i = 0; i < std::min(m_capacity, m_count); ++i) WritePoint(archive, m_points[i]);
  const bool written = archive.IsOk() && archive.Save(true, false) == 1;
  m_rewritePending = false;
  m_lastRewriteTick = plat::GetTickCount();
  // Later points go on as appended blobs; the buffer starts empty for them,
  // and in append mode the archive's last save at its end adds only those.
  archive.Rewind();
  archive.Save(false, true);
  return written;
}

// A full rewrite is always written at once, so appends never follow a
// rewrite that the interval skipped; while appending, the file is current up
// to the buffered points and an unforced save only passes those on.
bool CFlightTrace::SaveState(bool force) {
  bool saved = true;
  m_file.WithArchive([&](CStateArchive& archive) {
    if (!force && archive.GetMode() == CStateArchive::kWrite && archive.GetAppend()) {
      saved = archive.Save(false, true) == 1;
      return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_capacity > 0) saved = WriteFullLocked(archive);
  });
  return saved;
}

bool CFlightTrace::AppendStateFile(int32_t index) {
  TracePoint p;
  if (!GetPoint(index, p)) return false;
  bool appended = true;
  const bool enabled = m_file.WithArchive([&](CStateArchive& archive) {
    appended = archive.GetMode() == CStateArchive::kWrite && archive.GetAppend() && WritePoint(archive, p) &&
               archive.Save(false, true) == 1;
  });
  return !enabled || appended || SaveState(true);
}

void CFlightTrace::DeleteStateFile() { m_file.Delete(); }
