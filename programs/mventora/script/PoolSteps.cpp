/*
 * Turns the memory pool's block counts and the XML library's allocation counts into lines for the
 * script's print step.
 */
#include "programs/mventora/script/PoolSteps.h"

#include "core/memory/FixedAllocPool.h"
#include "core/memory/XmlNodeAlloc.h"

std::vector<std::string> PoolLines() {
  std::vector<std::string> lines;
  // Without a pool the size classes are left out, but the XML line still follows.
  if (CFixedAllocPool* pool = GetFixedAlloc()) {
    for (int i = 0; i < pool->GetCount(); ++i) {
      const CFixedBlockAlloc* c = pool->GetAt(i);
      lines.push_back("  pool " + std::to_string(c->GetBlockSize()) + ": " + std::to_string(c->GetBlocksInUse()) +
                      " blocks in use");
    }
  }
  const SXmlNodeCounts xml = GetXmlNodeCounts();
  lines.push_back("  xml library: " + std::to_string(xml.fromPool) + " blocks from the pool, " +
                  std::to_string(xml.fromHeap) + " from the heap");
  return lines;
}
