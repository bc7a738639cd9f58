#pragma once
// Every usable driver library in the program's own folder on the device (or,
// when that holds none, in the host folders of the program's own build or
// installation), found by loading each one and reading its Version text. The scan runs on the
// "DevicesBackgroundInit" thread; the list is published whole once the scan
// ends, so the dialogs read either the old list or the new one, under the
// list's lock, as copies.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/host/DllCache.h"

class CJobThread;

struct SDeviceDllEntry {
  std::wstring desc;
  std::wstring intf;
  std::wstring param;
  std::wstring path;
  uint32_t operations = 0;
};

class CDeviceDllList {
 public:
  static constexpr uint32_t kBoostAfterMs = 45000;

  CDeviceDllList();
  ~CDeviceDllList();
  CDeviceDllList(const CDeviceDllList&) = delete;
  CDeviceDllList& operator=(const CDeviceDllList&) = delete;

  // The program's folder, on the calling thread; stop is asked between files.
  void ScanAll(const std::function<bool()>& stop = nullptr);
  // The scan on its own thread, below normal priority.
  void StartBackgroundInit();
  // A run nothing can ask the list of: the scan waits for the first WaitLoaded.
  void HoldBackgroundInit() { m_held = true; }
  bool IsHeld() const { return m_held; }
  // On the frame's timer: a scan running for long is raised to normal priority.
  void SuperviseBackgroundInit();
  bool IsLoaded() const { return m_loaded.load(); }
  // Waits for a scan to finish, up to ms after the scan last went on to its
  // next file (a starved scan is slow, a hung library's is still); true when
  // the list is loaded. A held scan is started first.
  bool WaitLoaded(uint32_t ms);

  int GetCount() const;
  // A copy of the entry; false outside 0..count-1.
  bool GetAt(int index, SDeviceDllEntry& out) const;
  std::vector<SDeviceDllEntry> GetEntries() const;
  void SetAt(int index, const SDeviceDllEntry& entry);
  void RemoveAll();
  // At exit: the scan stopped, nothing kept loaded, the list emptied.
  void Shutdown();
  CDllCache& GetCache() { return m_cache; }
  // The files the last scan refused, each with its reason.
  std::vector<std::wstring> GetRefused() const;
  // The folders the last scan looked in, in order.
  std::vector<std::wstring> GetSearchedFolders() const;
  // "No driver library found in" and those folders: what a list without
  // libraries tells the pilot.
  std::wstring DescribeNoneFound() const;

 private:
  // Appends the folder's refused files to refused.
  std::vector<SDeviceDllEntry> Scan(const std::wstring& folder, const std::function<bool()>& stop, bool& stopped,
                                    std::vector<std::wstring>& refused);

  mutable std::mutex m_lock;
  std::condition_variable m_scanned;
  std::vector<SDeviceDllEntry> m_entries;
  std::vector<std::wstring> m_refused;
  std::vector<std::wstring> m_searched;
  std::atomic<bool> m_loaded{false};
  // Files the scans have looked at: a waiter's sign that a scan goes on.
  std::atomic<uint32_t> m_filesLooked{0};
  CDllCache m_cache{L"DeviceDllList"};
  std::unique_ptr<CJobThread> m_job;
  uint32_t m_startTick = 0;
  // Start, hold and waits are the UI thread's: no lock.
  bool m_held = false;
};

// The program's one list, made by start-up.
CDeviceDllList& GetDeviceDllList();
