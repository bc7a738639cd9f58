#include "render/canvas/DibCanvas.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/ui/gfx/gdi.h"
#include "render/picture/ScreenFormat.h"

CDibCanvas::CDibCanvas() = default;

CDibCanvas::CDibCanvas(std::unique_ptr<CDibImage> image) : m_image(std::move(image)) { Rebind(); }

CDibCanvas::~CDibCanvas() {
  Release();
  DropDC();
  m_image.reset();
}

void CDibCanvas::DropDC() {
  if (!m_dc) return;
  plat::SelectObject(m_dc, m_previousBitmap);
  if (m_initialFont) plat::SelectObject(m_dc, m_initialFont);
  plat::DeleteDC(m_dc);
  m_dc = nullptr;
  m_previousBitmap = m_initialFont = nullptr;
}

void CDibCanvas::Rebind() {
  if (!m_image) return;
  Release();
  DropDC();
  const ScreenFormat& f = GetScreenFormatRecord();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceFrom(m_image->GetBits(), m_image->GetWidth(), m_image->GetHeight(), f.bitsPerPixel,
                               m_image->GetStride(), f.red, f.green, f.blue, 0);
  if (surface) Attach(surface, true);
}

plat::HDC CDibCanvas::GetDC() {
  if (!m_image) return nullptr;
  if (!m_dc) {
    m_dc = plat::CreateCompatibleDC(nullptr);
    m_previousBitmap = plat::SelectObject(m_dc, m_image->GetHandle());
    m_initialFont = plat::GetCurrentObject(m_dc, plat::OBJ_FONT);
  }
  return m_dc;
}

void CDibCanvas::RestoreFont() {
  if (m_dc && m_initialFont) plat::SelectObject(m_dc, m_initialFont);
}

int CDibCanvas::Resize(int width, int height, bool growOnly) {
  if (m_image && m_image->GetWidth() >= width && m_image->GetHeight() >= height) return 0;
  if (growOnly && m_image) {
    width = std::max(width, m_image->GetWidth());
    height = std::max(height, m_image->GetHeight());
  }
  Release();
  DropDC();
  m_image = CreateScreenImage(width, height);
  Rebind();
  return 1;
}

std::unique_ptr<CDibImage> CDibCanvas::DetachImage() {
  Release();
  DropDC();
  return std::move(m_image);
}
