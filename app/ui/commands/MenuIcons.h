#pragma once
// The pictures of the main menu's items: one 32 x 32 image per item of the
// menu item table whose picture the program has, with the key of each image.
// Asked for at start-up, drawn on first use, freed at exit.
#include <cstdint>
#include <vector>

#include "platform/os/types.h"

void LoadMenuIcons();
void FreeMenuIconIndex();
plat::HIMAGELIST GetMenuIconList();
// The image of a menu key, -1 when it has none.
int32_t MenuIconOf(int32_t key);
