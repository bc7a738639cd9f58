/*
 * Keeps one list of fix listeners and attaches it to whichever Reader is set, under a single lock,
 * so dialogs may register before, during or after a Reader's life.
 */
#include "dialogs/waypoint/DialogFixes.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "input/reader/ReaderThread.h"

namespace {

// Guards both: a listener is on the Reader exactly while it is in the list and a Reader is set.
std::mutex g_lock;
CReaderThread* g_reader = nullptr;
std::vector<CFixListener*> g_listeners;

}  // namespace

void SetDialogFixSource(CReaderThread* reader) {
  std::lock_guard guard(g_lock);
  // Setting the same Reader again must not add its listeners twice.
  if (g_reader == reader) return;
  if (g_reader)
    for (CFixListener* listener : g_listeners) g_reader->RemoveListener(listener);
  g_reader = reader;
  if (g_reader)
    for (CFixListener* listener : g_listeners) g_reader->AddListener(listener);
}

void AddDialogFixListener(CFixListener* listener) {
  std::lock_guard guard(g_lock);
  if (std::find(g_listeners.begin(), g_listeners.end(), listener) != g_listeners.end()) return;
  g_listeners.push_back(listener);
  if (g_reader) g_reader->AddListener(listener);
}

void RemoveDialogFixListener(CFixListener* listener) {
  std::lock_guard guard(g_lock);
  std::erase(g_listeners, listener);
  if (g_reader) g_reader->RemoveListener(listener);
}

bool WithDialogReader(const std::function<void(CReaderThread&)>& use) {
  std::lock_guard guard(g_lock);
  if (!g_reader) return false;
  // The callback runs with g_lock held, which is not recursive: calling back into these functions
  // from it would deadlock.
  use(*g_reader);
  return true;
}
