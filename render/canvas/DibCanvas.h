#pragma once
// A canvas whose surface lies over the pixels of a bitmap section, so the same
// pixels take canvas drawing and GDI drawing through a memory device context.
// The bitmap is bottom-up, which is the row order every canvas assumes.
#include <memory>

#include "render/canvas/Canvas.h"
#include "render/picture/DibImage.h"

class CDibCanvas : public CCanvas {
 public:
  CDibCanvas();
  explicit CDibCanvas(std::unique_ptr<CDibImage> image);
  ~CDibCanvas() override;

  CDibImage* GetImage() const { return m_image.get(); }
  // The memory context with the bitmap selected; created on first call, null without image.
  plat::HDC GetDC();
  void RestoreFont();
  // 0 when the picture already has at least that size; else a new screen-format
  // picture (growOnly: each side at least the old one) and 1.
  int Resize(int width, int height, bool growOnly);
  void Rebind();
  std::unique_ptr<CDibImage> DetachImage();

 private:
  void DropDC();

  std::unique_ptr<CDibImage> m_image;
  plat::HDC m_dc = nullptr;
  plat::HGDIOBJ m_previousBitmap = nullptr;
  plat::HGDIOBJ m_initialFont = nullptr;
};
