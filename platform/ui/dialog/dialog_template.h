#pragma once
// Dialog templates as data: the dialog's style, caption, font and size in
// dialog units, and its controls. A program registers its templates by id;
// a variant that does not exist is simply absent.
#include <memory>
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace plat {

struct DialogItemTemplate {
  int id = -1;
  std::wstring className;  // "BUTTON", "EDIT", "SysListView32", a registered custom class...
  std::wstring text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD style = 0;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx, cy are the client area
  std::wstring caption;
  std::wstring fontFace;  // used when style has DS_SETFONT
  int pointSize = 8;
  std::vector<DialogItemTemplate> items;
};

// A template in the dialogs' own font (DS_SETFONT, Tahoma).
DialogTemplate FontDialogTemplate(int id, DWORD style, std::wstring caption, int cx, int cy,
                                  std::vector<DialogItemTemplate> items);

// A library's own templates (a launcher item's options dialog), as its
// resource table gives them: the library exports this lookup under this name.
using ModuleDialogLookup = const DialogTemplate* (*)(int id);
inline constexpr const char* kModuleDialogSymbol = "ModuleDialogTemplate";

// Replaces a template of the same id.
void RegisterDialogTemplate(DialogTemplate tmpl);
void RemoveDialogTemplate(int id);
// Null when no template of that id exists (a variant may be absent).
std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id);

}  // namespace plat
