#pragma once
// Small helpers over windows, bitmaps and controls for the frame, dialogs
// and settings pages: bitmap stretching, redrawing a window tree, hiding or
// disabling control groups, font face and size lists, and keeping a spin
// button and its edit box in step. UI thread only.
#include <cstdint>

#include "platform/ui/gfx/gdi.h"
#include "platform/os/types.h"

// A new bitmap of the rectangle's size holding the whole bitmap stretched;
// null when the bitmap is within 10% of that size already, or on failure.
plat::HBITMAP StretchBitmap(plat::HWND window, plat::HBITMAP bitmap, const plat::RECT& target);
// A static control's picture stretched to its client size.
void FitStaticBitmap(plat::HWND control);
// Invalidates, erases and updates the window and all its descendants now.
void RedrawWindowTree(plat::HWND window);
// Hides (or disables) the dialog's controls of the ids ended by 0; missing ones are skipped.
void HideOrDisableDlgItems(bool hide, plat::HWND dialog, const int32_t* ids);
// Drops caption and edge and covers the parent (or the screen).
void FillParentWindow(plat::HWND window);

// The font-face data kept with each face of a face combo box.
struct FontFaceData {
  plat::DWORD fontType;  // TRUETYPE_FONTTYPE bit: scalable
  plat::ENUMLOGFONTW font;
};
inline constexpr plat::DWORD kTrueTypeFontType = 4;
// Frees each item's FontFaceData and empties the combo box.
void ClearComboItemData(plat::HWND combo);
// Enumeration callback: adds a face once (skipping "KQ" faces) with its data.
int EnumFontFaceProc(const plat::ENUMLOGFONTW* font, const plat::TEXTMETRICW* metrics, plat::DWORD type,
                     plat::LPARAM combo);
// Fills the sizes of the selected face: the standard sizes for a scalable
// face, else the face's own sizes in numeric order.
void FillFontSizeCombo(plat::HWND dialog, plat::HWND faceCombo, int32_t faceIndex, plat::HWND sizeCombo);
int EnumFontSizeProc(const plat::ENUMLOGFONTW* font, const plat::TEXTMETRICW* metrics, plat::DWORD type,
                     plat::LPARAM sizeCombo);
// The item whose data is nearest the value (the first of equals); -1 when empty.
int32_t FindComboItemByData(intptr_t value, plat::HWND combo);

// A spin button's new position written into its buddy.
void SetSpinBuddyText(int32_t scrollCode, int32_t position, plat::HWND control);
// The edit box's number pushed into the spin button (which applies its
// range) and the result written back; text that is no number changes nothing.
void SyncSpinFromEdit(plat::HWND edit, plat::HWND spin);
