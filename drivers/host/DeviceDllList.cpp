#include "drivers/host/DeviceDllList.h"

#include <chrono>

#include "core/io/PathText.h"
#include "core/thread/JobThread.h"
#include "core/thread/LogFile.h"
#include "core/thread/TickCount.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DriverFileCheck.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"

namespace {
const wchar_t* const kPatterns[] = {L"*.dll", L"*.so"};

class CScanJob : public CThreadJob {
 public:
  explicit CScanJob(CDeviceDllList& list) : m_list(list) {}
  void Run() override {
    m_list.ScanAll([this] { return IsStopRequested(); });
  }

 private:
  CDeviceDllList& m_list;
};

std::wstring WithSeparator(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}
}  // namespace

CDeviceDllList::CDeviceDllList() = default;

CDeviceDllList::~CDeviceDllList() {
  m_job.reset();
  RemoveAll();
}

std::vector<SDeviceDllEntry> CDeviceDllList::Scan(const std::wstring& folder, const std::function<bool()>& stop,
                                                   bool& stopped) {
  std::vector<SDeviceDllEntry> entries;
  std::vector<std::wstring> refused;
  CDeviceDll probe;
  stopped = false;
  for (const wchar_t* pattern : kPatterns) {
    std::vector<plat::FindData> found;
    plat::FindFiles(folder + pattern, found);
    for (const plat::FindData& file : found) {
      if (stop && stop()) {
        stopped = true;
        break;
      }
      if (file.name.empty() || file.name[0] == L'.') continue;
      const std::wstring path = folder + file.name;
      std::wstring reason;
      if (!IsTrustedDriverFile(path, reason)) {
        refused.push_back(path + L": " + reason);
        LogWrite(L"Driver library " + path + L" refused: " + reason);
        continue;
      }
      if (!probe.Load(nullptr, path)) continue;
      entries.push_back({probe.GetDescription(), probe.GetInterfaces(), probe.GetParameters(), path,
                         probe.GetOperations()});
      m_cache.Add({path, file.size});
    }
  }
  probe.Unload();
  std::lock_guard<std::mutex> guard(m_lock);
  m_refused = std::move(refused);
  return entries;
}

void CDeviceDllList::ScanAll(const std::function<bool()>& stop) {
  m_cache.RemoveAll();
  bool stopped = false;
  std::vector<SDeviceDllEntry> entries = Scan(WithSeparator(GetFolderPart(plat::GetProgramFile())), stop, stopped);
  if (!stopped) m_cache.Preload();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries = std::move(entries);
  }
  m_loaded = true;
  m_scanned.notify_all();
}

void CDeviceDllList::StartBackgroundInit() {
  m_startTick = plat::GetTickCount();
  m_job = std::make_unique<CJobThread>(L"DevicesBackgroundInit", new CScanJob(*this), true);
}

void CDeviceDllList::SuperviseBackgroundInit() {
  if (m_loaded || !m_job || TicksSince(m_startTick) <= kBoostAfterMs) return;
  m_startTick = plat::GetTickCount();
  m_job->BoostPriority();
}

bool CDeviceDllList::WaitLoaded(uint32_t ms) {
  std::unique_lock<std::mutex> guard(m_lock);
  return m_scanned.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_loaded.load(); });
}

int CDeviceDllList::GetCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_entries.size());
}

bool CDeviceDllList::GetAt(int index, SDeviceDllEntry& out) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return false;
  out = m_entries[static_cast<size_t>(index)];
  return true;
}

std::vector<SDeviceDllEntry> CDeviceDllList::GetEntries() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries;
}

void CDeviceDllList::SetAt(int index, const SDeviceDllEntry& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index >= 0 && index < static_cast<int>(m_entries.size())) m_entries[static_cast<size_t>(index)] = entry;
}

void CDeviceDllList::RemoveAll() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
  }
  m_cache.RemoveAll();
}

void CDeviceDllList::Shutdown() {
  m_job.reset();
  m_cache.SetKeepPreloaded(false);
  RemoveAll();
}

std::vector<std::wstring> CDeviceDllList::GetRefused() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_refused;
}

CDeviceDllList& GetDeviceDllList() {
  static CDeviceDllList list;
  return list;
}
