#pragma once
// CObject and CRuntimeClass: class names, kind tests along the base chain and
// creation by class (or class name) for the classes that declare it.
#include <string_view>

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();            // null: not creatable by class
  const CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject
  // A new object of the class; null when the class is not dynamically creatable.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // A class registered with IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE by its name; null when unknown.
  static const CRuntimeClass* FromName(std::string_view name);
  static CObject* CreateObject(std::string_view name);
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const { return GetThisClass(); }
  bool IsKindOf(const CRuntimeClass* cls) const { return cls && GetRuntimeClass()->IsDerivedFrom(cls); }

 protected:
  CObject() = default;
};

namespace plat {
// Makes a class findable by name (done by the IMPLEMENT macros).
bool RegisterRuntimeClass(const CRuntimeClass* cls);
}  // namespace plat

#define RUNTIME_CLASS(theClass) (theClass::GetThisClass())

#define DECLARE_DYNAMIC(theClass)                                         \
 public:                                                                  \
  static const CRuntimeClass* GetThisClass();                             \
  const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }

#define DECLARE_DYNCREATE(theClass) \
  DECLARE_DYNAMIC(theClass)         \
  static CObject* CreateObject();

#define MV_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, create)                                             \
  const CRuntimeClass* theClass::GetThisClass() {                                                         \
    static const CRuntimeClass cls{#theClass, static_cast<int>(sizeof(theClass)), create,                 \
                                   &baseClass::GetThisClass};                                             \
    return &cls;                                                                                         \
  }                                                                                                       \
  [[maybe_unused]] static const bool mv_registered_##theClass = plat::RegisterRuntimeClass(theClass::GetThisClass());

#define IMPLEMENT_DYNAMIC(theClass, baseClass) MV_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

#define IMPLEMENT_DYNCREATE(theClass, baseClass)               \
  CObject* theClass::CreateObject() { return new theClass; }   \
  MV_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)
