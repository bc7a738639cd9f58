// Pool allocation and free against the C heap, for single objects and for
// batches, on one thread and on several.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/memory/FixedAllocPool.h"
#include "core/memory/FixedBlockAlloc.h"

namespace {

struct PoolInstalled {
  PoolInstalled() { InitFixedAllocPool(); }
};
const PoolInstalled g_installed;

void BM_PoolAllocFree(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  for (auto _ : state) {
    uint8_t kind;
    void* p = PoolAlloc(size, &kind);
    benchmark::DoNotOptimize(p);
    PoolFree(p, size, kind);
  }
}

void BM_MallocFree(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  for (auto _ : state) {
    void* p = std::malloc(size);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
}

// A thousand live objects, then all freed: the pattern of loading a file.
void BM_PoolBatch(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  std::vector<void*> blocks(1000);
  std::vector<uint8_t> kinds(1000);
  for (auto _ : state) {
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = PoolAlloc(size, &kinds[i]);
    for (size_t i = 0; i < blocks.size(); ++i) PoolFree(blocks[i], size, kinds[i]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(blocks.size()));
}

void BM_MallocBatch(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  std::vector<void*> blocks(1000);
  for (auto _ : state) {
    for (void*& b : blocks) b = std::malloc(size);
    for (void* b : blocks) std::free(b);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(blocks.size()));
}

// One size class filled chunk by chunk (64 KiB each) and released whole: the
// teardown at the end of a load, which grows with the chunks mapped.
void BM_SizeClassFillAndRelease(benchmark::State& state) {
  const int chunks = int(state.range(0));
  constexpr uint32_t kBlock = 100;
  constexpr int32_t kPerChunk = 655;
  std::vector<void*> blocks(size_t(chunks) * kPerChunk);
  for (auto _ : state) {
    CFixedBlockAlloc sizeClass(kBlock, kPerChunk, false);
    uint8_t kind;
    for (void*& b : blocks) b = sizeClass.Alloc(&kind);
    for (void* b : blocks) sizeClass.Free(b, kind);
    sizeClass.ReleaseMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(blocks.size()));
}

}  // namespace

BENCHMARK(BM_SizeClassFillAndRelease)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolAllocFree)->Arg(32)->Arg(100)->Arg(500);
BENCHMARK(BM_MallocFree)->Arg(32)->Arg(100)->Arg(500);
BENCHMARK(BM_PoolBatch)->Arg(32)->Arg(100)->Arg(500);
BENCHMARK(BM_MallocBatch)->Arg(32)->Arg(100)->Arg(500);
BENCHMARK(BM_PoolAllocFree)->Arg(100)->Threads(4);
BENCHMARK(BM_MallocFree)->Arg(100)->Threads(4);
