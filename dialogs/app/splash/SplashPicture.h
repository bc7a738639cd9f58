#pragma once
// The splash window's background picture: named by a hidden control of the
// splash template (resource packages bring such templates), chosen for the
// device model, stretched over the window with the texts drawn over it.
#include <memory>
#include <string>

#include "platform/os/types.h"

class CDibImage;

// The control whose text names the picture file.
inline constexpr int kSplashPictureId = 1288;

// "_t5", "_t4", "_t3" or "_t2" by the first device-model marker file found
// ("\ResidentFlash2\Skarvel\TrovanN.txt", 5 first), else "_t1".
std::wstring DeviceModelSuffix();
// The picture file for a name in the program folder: the name with the
// device-model suffix before its extension, else the name itself; empty when
// neither exists or the name is no plain file name (nothing outside the
// program folder is read).
std::wstring SplashPicturePath(const std::wstring& programFolder, const std::wstring& name);
// The decoded picture in the screen's format; null when it cannot be read.
std::unique_ptr<CDibImage> LoadSplashPicture(const std::wstring& path);
// The picture over the whole client area, then the texts of the listed
// controls (hidden) in the font of the first, where the controls stand.
void PaintSplashPicture(plat::HWND window, plat::HDC dc, const CDibImage& picture, const int* textIds, int count);
