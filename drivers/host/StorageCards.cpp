/*
 * Scans the device root for folders with both the directory and the temporary attribute, keeps
 * those whose free space can be asked, and hands out copies of the result from a cache under one
 * lock.
 */
#include "drivers/host/StorageCards.h"

#include <mutex>

#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"

namespace {

constexpr uint32_t kRefillMs = 10000;
constexpr uint32_t kStorageCardsCardFolder = plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_TEMPORARY;

// The wizard's worker and the UI may both ask: a lock.
std::mutex g_storageCardsLock;
std::vector<std::wstring> g_cards;
uint32_t g_filled = 0;
bool g_everFilled = false;

}  // namespace

std::vector<std::wstring> FillStorageCardList() {
  std::vector<plat::FindData> found;
  plat::FindFiles(L"\\*.*", found);
  std::vector<std::wstring> cards;
  for (const plat::FindData& entry : found) {
    if (entry.name.empty() || entry.name[0] == L'.' || (entry.attributes & kStorageCardsCardFolder) != kStorageCardsCardFolder) continue;
    uint64_t freeBytes = 0, totalBytes = 0;
    if (plat::GetDiskFreeSpace(L"\\" + entry.name + L"\\", &freeBytes, &totalBytes) != 0) continue;
    cards.push_back(L"\\" + entry.name);
  }
  return cards;
}

std::vector<std::wstring> GetStorageCardList(uint32_t now) {
  std::lock_guard<std::mutex> lock(g_storageCardsLock);
  // Unsigned subtraction gives the right age when the tick count wraps: filled at 0xFFFFFF00 and
  // asked at 0x100 is 512 ms. The flag forces the first scan, since a small tick alone would not
  // pass the limit.
  if (!g_everFilled || now - g_filled > kRefillMs) {
    g_cards = FillStorageCardList();
    g_filled = now;
    g_everFilled = true;
  }
  return g_cards;
}

std::vector<std::wstring> GetStorageCardList() { return GetStorageCardList(plat::GetTickCount()); }
