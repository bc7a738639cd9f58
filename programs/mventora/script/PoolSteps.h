#pragma once
// Script step on the memory pool:
//   print pool  "  pool SIZE: N blocks in use" for each size class, then
//               "  xml library: N blocks from the pool, M from the heap" (all
//               the XML library's objects since start)
#include <string>
#include <vector>

std::vector<std::string> PoolLines();
