// mVentora's entry. It grows into the full start-up; for now it starts what exists.
#include <cstdio>
#include <cstring>

#include "core/SyncObj.h"
#include "platform/sync.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: mventora [--root DIR] [--headless]");
      return 0;
    }
  }
  CCritSec lock;
  CEventObj started(nullptr, false, true);
  started.Set();
  std::printf("mVentora: core library started (tick %u, lock %s, event %s).\n", plat::GetTickCount(),
              lock.IsInitialized() ? "ready" : "failed",
              started.Wait(0) == plat::WAIT_OBJECT_0 ? "ready" : "failed");
  std::puts("mVentora: no flight subsystems are built yet; nothing more to run.");
  return 0;
}
