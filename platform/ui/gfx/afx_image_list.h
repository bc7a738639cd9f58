/*
 * Wraps an image list handle in a class whose drawing and editing methods forward to the ImageList
 * functions. A list comes in through Create or Attach and is then owned, or through FromHandle and
 * is only borrowed. DeleteImageList, also run by the destructor, tells the two apart by
 * m_borrowed.
 */
#pragma once
// CImageList: the framework object over an image list; it owns the list it
// created or attached and destroys it with itself.
#include "platform/ui/gfx/afx_dc.h"
#include "platform/ui/gfx/image_list.h"

namespace plat {

class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // A wrapper of a list owned elsewhere, kept while the list lives; null for null.
  static CImageList* FromHandle(HIMAGELIST list);

  // Creation and ownership are one step: a null result from ImageList_Create makes Attach return
  // FALSE, and the wrapper stays empty.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow) { return Attach(ImageList_Create(cx, cy, flags, initial, grow)); }
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  int Add(CBitmap* image, CBitmap* mask) { return ImageList_Add(m_hImageList, Handle(image), Handle(mask)); }
  int Add(CBitmap* image, COLORREF key) { return ImageList_AddMasked(m_hImageList, Handle(image), key); }
  int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
  int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
  BOOL Replace(int index, CBitmap* image, CBitmap* mask) { return ImageList_Replace(m_hImageList, index, Handle(image), Handle(mask)); }
  BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
  // The context is checked first because its m_hDC is read here; a null one gives FALSE and draws
  // nothing.
  BOOL Draw(CDC* dc, int index, POINT pt, UINT style) {
    return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, pt.x, pt.y, style) : FALSE;
  }
  COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  HICON ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }

  HIMAGELIST m_hImageList = nullptr;

 private:
  // Lets callers pass a null bitmap, for instance an image without a mask, which reaches the list
  // functions as a null handle.
  static HBITMAP Handle(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr; }
  // Set only by FromHandle and cleared by a successful Attach; while true, DeleteImageList forgets
  // the handle, leaves the list alone and returns FALSE.
  bool m_borrowed = false;
};

}  // namespace plat
