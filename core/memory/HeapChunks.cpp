/*
 * Hands out malloc chunks up to a limit and keeps their addresses sorted, so one binary search
 * finds the only chunk that could hold an address. Chunk sizes are not stored, so Contains and
 * ReleaseAll have to be given the size that Take was called with.
 */
#include "core/memory/HeapChunks.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

#ifdef MV_UNDER_ASAN
#include <sanitizer/asan_interface.h>
#endif

void CHeapChunks::SetLimit(int chunks) { m_limit = std::clamp(chunks, 0, kMost); }

char* CHeapChunks::Take(size_t size) {
  if (m_count >= m_limit) return nullptr;
  auto* chunk = static_cast<char*>(std::malloc(size));
  if (!chunk) return nullptr;
  char** end = m_chunks + m_count;
  char** at = std::upper_bound(m_chunks, end, chunk, std::less<>());
  std::move_backward(at, end, end + 1);
  *at = chunk;
  ++m_count;
  return chunk;
}

bool CHeapChunks::Contains(const void* address, size_t chunkSize) const {
  const auto* p = static_cast<const char*>(address);
  const char* const* at = std::upper_bound(m_chunks, m_chunks + m_count, p, std::less<>());
  // at[-1] is the last chunk starting at or below p: with 50-byte chunks at 100 and 300, 120 is
  // inside and 160 is not.
  return at != m_chunks && std::less_equal<>()(at[-1], p) && std::less<>()(p, at[-1] + chunkSize);
}

void CHeapChunks::ReleaseAll(size_t chunkSize) {
  for (int i = 0; i < m_count; ++i) {
#ifdef MV_UNDER_ASAN
    ASAN_UNPOISON_MEMORY_REGION(m_chunks[i], chunkSize);
#else
    (void)chunkSize;
#endif
    std::free(m_chunks[i]);
    m_chunks[i] = nullptr;
  }
  m_count = 0;
}

void CHeapChunks::Abandon() {
  static std::mutex lock;  // guards kept
  // Never deleted, so chunks can still be added during static destruction.
  static auto* const kept = new std::vector<char*>;
  std::lock_guard<std::mutex> guard(lock);
  kept->insert(kept->end(), m_chunks, m_chunks + m_count);
  std::fill(m_chunks, m_chunks + m_count, nullptr);
  m_count = 0;
}
