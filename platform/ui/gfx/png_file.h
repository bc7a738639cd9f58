#pragma once
// PNG files of surfaces: screen shots for tests and the headless display, and
// pictures loaded from disk.
#include <memory>
#include <string>

#include "platform/ui/gfx/surface.h"

namespace plat {

// 0 on success, -1 when the file cannot be written.
int SavePng(CSurface& surface, const std::string& path);
// An XRGB surface, or null when the file is missing or not a readable PNG.
// Transparent pixels come out over black.
std::unique_ptr<CSurface> LoadPng(const std::string& path);

}  // namespace plat
