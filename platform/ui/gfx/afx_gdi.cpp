/*
 * Moves raw drawing handles in and out of wrapper objects. Attach, Detach and DeleteObject work on
 * the single m_hObject field, and the destructor deletes whatever is still held. The typed
 * FromHandle functions go through TempWrapper, which hands out wrappers that never delete, while
 * the untyped one first asks for the handle's type and forwards to the matching class.
 */
#include "platform/ui/gfx/afx_gdi.h"

#include <memory>
#include <unordered_map>

#include "platform/ui/gfx/afx_dc.h"

namespace plat {

CGdiObject::~CGdiObject() { DeleteObject(); }

// Null is refused before the old object is touched, so a creation that failed returns FALSE here
// and leaves the wrapper with what it held.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (!handle) return FALSE;
  DeleteObject();
  m_hObject = handle;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  const BOOL deleted = ::plat::DeleteObject(m_hObject);
  // A wrapper lets go of its handle either way; an object still selected stays
  // alive in its context.
  m_hObject = nullptr;
  return deleted;
}

template <class T>
T* CGdiObject::TempWrapper(HGDIOBJ handle) {
  if (!handle) return nullptr;
  struct Temp : T {
    // Runs before ~CGdiObject, whose DeleteObject then finds null and returns early.
    ~Temp() override { this->m_hObject = nullptr; }  // not ours to delete
  };
  // Each class T has its own map in each thread, so a repeated request there returns the same
  // pointer.
  thread_local std::unordered_map<HGDIOBJ, std::unique_ptr<T>> temps;
  auto& slot = temps[handle];
  if (!slot) {
    slot = std::make_unique<Temp>();
    slot->m_hObject = handle;
  }
  return slot.get();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  switch (GetObjectType(handle)) {
    case OBJ_PEN: return CPen::FromHandle(static_cast<HPEN>(handle));
    case OBJ_BRUSH: return CBrush::FromHandle(static_cast<HBRUSH>(handle));
    case OBJ_FONT: return CFont::FromHandle(static_cast<HFONT>(handle));
    case OBJ_BITMAP: return CBitmap::FromHandle(static_cast<HBITMAP>(handle));
    default: return nullptr;
  }
}

CPen* CPen::FromHandle(HPEN handle) { return TempWrapper<CPen>(handle); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return TempWrapper<CBrush>(handle); }
CFont* CFont::FromHandle(HFONT handle) { return TempWrapper<CFont>(handle); }
CBitmap* CBitmap::FromHandle(HBITMAP handle) { return TempWrapper<CBitmap>(handle); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::plat::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

}  // namespace plat
