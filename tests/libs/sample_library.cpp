// A library with the pool hand-over export of a driver library, and a probe
// that tells the test what it was handed.
namespace {
void* g_pool = nullptr;
int g_calls = 0;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) void SetFixedAlloc(void* pool) {
  g_pool = pool;
  ++g_calls;
}
__attribute__((visibility("default"))) void* GetFixedAllocSeen() { return g_pool; }
__attribute__((visibility("default"))) int GetFixedAllocCalls() { return g_calls; }
}
