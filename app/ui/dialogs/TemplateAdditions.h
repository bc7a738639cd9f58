#pragma once
// What a resource package adds to the program's own dialog templates: a text
// file beside the program (UTF-8 or the system's code page), one change a line,
// '#' starting a comment line:
//   size TEMPLATE CX CY                           the template's size in dialog units
//   control TEMPLATE ID CLASS X Y CX CY [TEXT]    a control added (or put in place of
//                                                 the one with that id), TEXT to the end
//                                                 of the line
// A line naming a template the program does not have, or that does not read,
// changes nothing and is counted as refused.
#include <string>

// The templates file of resource packages, in the program folder.
inline constexpr const wchar_t* kTemplateAdditionsFile = L"mVentoraTemplates.txt";

struct STemplateAdditions {
  bool found = false;  // the file exists
  int applied = 0;
  int refused = 0;
};

STemplateAdditions ApplyTemplateAdditions(const std::wstring& path);
