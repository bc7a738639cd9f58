/*
 * Manages one module slot that is empty, preloaded (m_preloaded true) or handed out (m_module set,
 * m_preloaded false). Take hands a module out, Release keeps or frees it, and PreloadLocked fills
 * an empty slot with the largest entry. A module loaded while the slot is handed out belongs to
 * its taker: Release refuses it and ReleaseDriverModule unloads it. PreloadLocked and FreeSlot
 * expect m_lock to be held, as it is not recursive.
 */
#include "drivers/host/DllCache.h"

#include "core/io/LibraryLoad.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"

bool SameDriverPath(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (plat::FoldNameChar(a[i]) != plat::FoldNameChar(b[i])) return false;
  return true;
}

void CDllCache::Add(const SEntry& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_entries.push_back(entry);
}

bool CDllCache::Preload() {
  std::lock_guard<std::mutex> guard(m_lock);
  return PreloadLocked();
}

void CDllCache::FreeSlot() {
  if (m_module) UnloadLibrary(m_module);
  m_module = nullptr;
  m_preloaded = false;
  m_preloadedPath.clear();
}

bool CDllCache::PreloadLocked() {
  // True here can also mean that keeping is off and nothing is loaded.
  if (m_preloaded || !m_keepPreloaded) return true;
  if (m_module) return false;  // the slot's module is handed out
  const SEntry* largest = nullptr;
  for (const SEntry& entry : m_entries)
    if (!largest || entry.size > largest->size) largest = &entry;
  if (!largest) return false;
  FreeSlot();
  m_module = LoadLibraryWithAlloc(largest->path);
  if (!m_module) return false;
  m_preloaded = true;
  m_preloadedPath = largest->path;
  return true;
}

plat::HMODULE CDllCache::Take(const std::wstring& path) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_preloaded && SameDriverPath(m_preloadedPath, path)) {
    // m_preloadedPath stays set, as Release needs it to recognise a module that may return to the
    // preloaded state.
    m_preloaded = false;
    m_handedOutPath = path;
    return m_module;
  }
  // A module already handed out keeps the slot: this one is loaded beside it.
  if (m_module && !m_preloaded) return LoadLibraryWithAlloc(path);
  FreeSlot();
  m_module = LoadLibraryWithAlloc(path);
  m_handedOutPath = path;
  if (!m_module) {
    m_handedOutPath.clear();
    // FreeSlot gave up the preloaded library for a load that failed, so the largest is loaded
    // again.
    PreloadLocked();
    return nullptr;
  }
  return m_module;
}

bool CDllCache::Release(plat::HMODULE module) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_preloaded || !module || module != m_module) return false;
  // Kept only if it was preloaded before and its file still exists. If A was preloaded and B
  // taken, A was freed; releasing B frees it and preloads the largest entry again.
  const bool keep = m_keepPreloaded && !m_preloadedPath.empty() && SameDriverPath(m_handedOutPath, m_preloadedPath) &&
                    plat::GetFileAttributes(m_preloadedPath) != plat::INVALID_FILE_ATTRIBUTES;
  if (keep) {
    m_preloaded = true;
  } else {
    FreeSlot();
  }
  m_handedOutPath.clear();
  if (m_keepPreloaded) PreloadLocked();
  return true;
}

void CDllCache::SetKeepPreloaded(bool keep) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A library already preloaded stays loaded until RemoveAll or a Take frees it.
  m_keepPreloaded = keep;
}

void CDllCache::RemoveAll() {
  std::lock_guard<std::mutex> guard(m_lock);
  // A handed-out module is left alone, since its taker may still call into it.
  if (m_preloaded) FreeSlot();
  m_entries.clear();
}

int CDllCache::Find(const std::wstring& path) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (SameDriverPath(m_entries[i].path, path)) return static_cast<int>(i);
  return -1;
}

int CDllCache::GetCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_entries.size());
}

std::wstring CDllCache::GetPreloadedPath() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_preloaded ? m_preloadedPath : std::wstring();
}

void ReleaseDriverModule(CDllCache* cache, plat::HMODULE module) {
  if (!module) return;
  if (!cache || !cache->Release(module)) UnloadLibrary(module);
  if (cache) cache->Preload();
}
