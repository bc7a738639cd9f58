#pragma once
// Keeps the largest listed driver library loaded in advance and hands it over
// instead of loading it a second time. Shared between the list's scan, the
// dialogs and the transfer thread: every operation takes the cache's lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/system/library.h"

class CDllCache {
 public:
  struct SEntry {
    std::wstring path;
    uint64_t size = 0;
  };

  explicit CDllCache(const std::wstring& name) : m_name(name) {}
  ~CDllCache() { RemoveAll(); }
  CDllCache(const CDllCache&) = delete;
  CDllCache& operator=(const CDllCache&) = delete;

  void Add(const SEntry& entry);
  // Loads the largest entry (the first of equal sizes) unless one is loaded
  // already or keeping one is off; false when nothing could be loaded.
  bool Preload();
  // The library of path: the preloaded one when it is that, else loaded anew
  // (the preloaded one freed). Null when it cannot be loaded.
  plat::HMODULE Take(const std::wstring& path);
  // True when the cache took care of the module (kept it preloaded or freed it).
  bool Release(plat::HMODULE module);
  void SetKeepPreloaded(bool keep);
  void RemoveAll();
  int Find(const std::wstring& path) const;
  int GetCount() const;
  std::wstring GetPreloadedPath() const;

 private:
  bool PreloadLocked();
  void FreeSlot();

  const std::wstring m_name;
  mutable std::mutex m_lock;
  std::vector<SEntry> m_entries;
  plat::HMODULE m_module = nullptr;
  std::wstring m_handedOutPath;
  std::wstring m_preloadedPath;
  bool m_preloaded = false;
  bool m_keepPreloaded = true;
};

// Gives the module back to its cache; a module the cache does not take is freed.
void ReleaseDriverModule(CDllCache* cache, plat::HMODULE module);
// Case-insensitive path comparison, as the handheld compares names.
bool SameDriverPath(const std::wstring& a, const std::wstring& b);
