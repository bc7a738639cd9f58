/*
 * Keeps a locked table from class name to run-time class and answers kind tests by walking
 * base-class links. Classes enter the table during static construction through the IMPLEMENT
 * macros, and creation by name looks them up there.
 */
#include "platform/ui/app/runtime_class.h"

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex& RuntimeClassLock() {
  static std::mutex lock;
  return lock;
}

// Built on first use and never freed, so it is ready whichever source file registers first and
// still there during static destruction.
std::map<std::string, const CRuntimeClass*, std::less<>>& ByName() {
  static auto* classes = new std::map<std::string, const CRuntimeClass*, std::less<>>();
  return *classes;
}

}  // namespace

const CRuntimeClass* CObject::GetThisClass() {
  static const CRuntimeClass cls{"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
  return &cls;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
    if (c == base) return true;
  }
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
  std::lock_guard lock(RuntimeClassLock());
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(std::string_view name) {
  const CRuntimeClass* cls = FromName(name);
  return cls ? cls->CreateObject() : nullptr;
}

namespace plat {

bool RegisterRuntimeClass(const CRuntimeClass* cls) {
  if (!cls || !cls->m_lpszClassName) return false;
  std::lock_guard lock(RuntimeClassLock());
  // A second class registered under the same name replaces the first.
  ByName()[cls->m_lpszClassName] = cls;
  return true;
}

}  // namespace plat
