#pragma once
// Pictures of the program's resource table (bitmaps, icons, cursors) looked up
// by the ids the program uses, and the stylus cursor. Each program registers
// its own table at start-up, from pixels or PNG files (alpha below one half
// is transparent); the system's own pictures (check boxes, stock cursors) are
// built in and asked for with a null instance.
#include <functional>
#include <string>

#include "platform/ui/gfx/masked_image.h"
#include "platform/ui/controls/control_messages.h"

namespace plat {

// System pictures (null instance).
inline constexpr int OBM_CHECKBOXES = 32759;
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDI_APPLICATION = 32512;

inline constexpr UINT LR_DEFAULTCOLOR = 0;

// A picture under an id, replacing one registered before. hotSpot is used by cursors.
void RegisterImageResource(int id, MaskedImage image, POINT hotSpot = {});
// Read from the file on first use; a file that cannot be read is no resource.
void RegisterImageResourceFile(int id, std::string pngPath, POINT hotSpot = {});
// Drawn anew at each size asked for (so it stays sharp when enlarged); a load
// without a size asks for width x height.
using ImageResourceDrawer = std::function<MaskedImage(int width, int height)>;
void RegisterImageResource(int id, ImageResourceDrawer draw, int width, int height);
void RemoveImageResource(int id);
bool HasImageResource(int id);

// New objects the caller deletes (DeleteObject, DestroyIcon); null when the id is unknown.
HBITMAP LoadBitmap(void* instance, int id);
HICON LoadIcon(void* instance, int id);
// kind IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR; cx, cy 0: the picture's own size.
// A bitmap comes as an HBITMAP, the others as an HICON.
void* LoadImage(void* instance, int id, WPARAM kind, int cx, int cy, UINT flags);
// Stock cursors with a null instance are shared and never destroyed.
HCURSOR LoadCursor(void* instance, int id);

// The cursor shown over the screen; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Icons of other programs' files (shell key icons "file,index"): there are
// none on this system, so nothing is extracted and 0 returned.
UINT ExtractIconEx(const wchar_t* file, int index, HICON* large, HICON* small, UINT count);

}  // namespace plat
