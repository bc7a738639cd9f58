#pragma once
// The program's own pictures of the menu items and of the settings pages: a
// simple pictogram for each key of the menu item table and each page's text
// id, served as the picture resource of that id (the menu's image list, the
// menu dialog's buttons) and drawn at the size asked for.
#include <cstdint>

#include "platform/ui/gfx/masked_image.h"

void RegisterMenuPictures();
void UnregisterMenuPictures();
// The id's pictogram at size x size; empty for an id without one.
plat::MaskedImage DrawMenuPicture(int32_t key, int size);
