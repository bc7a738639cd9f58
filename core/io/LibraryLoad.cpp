/*
 * Loads driver libraries and passes the program's pool to those that export SetFixedAlloc before
 * the caller gets the handle and can use other exports.
 */
#include "core/io/LibraryLoad.h"

#include "core/memory/FixedAllocPool.h"

plat::HMODULE LoadLibraryWithAlloc(const std::wstring& path) {
  plat::HMODULE module = plat::LoadLibrary(path);
  if (!module) return nullptr;
  using SetFixedAllocFn = void (*)(CFixedAllocPool*);
  if (auto set = reinterpret_cast<SetFixedAllocFn>(plat::GetProcAddress(module, "SetFixedAlloc"))) set(GetFixedAlloc());
  return module;
}

void UnloadLibrary(plat::HMODULE module) {
  if (module) plat::FreeLibrary(module);
}
