#pragma once
// The tables behind the program's own pictures: an id (a menu item's key, a
// settings page's text id) and its pictogram, or the id whose pictogram it shares.
#include <cstdint>
#include <span>

class CPictogram;

struct SPictureRow {
  int32_t id;
  void (*draw)(CPictogram&);  // null: drawn as sameAs
  int32_t sameAs;
};

// The menu item table's keys, each its own picture.
std::span<const SPictureRow> MenuItemPictures();
// The settings pages' text ids that are no menu key.
std::span<const SPictureRow> SettingsPagePictures();
