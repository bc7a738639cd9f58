/*
 * Reads a text file of dialog template changes and applies them in file order. A change is made on
 * a copy of the template, which is registered only once the line has been read and checked, so a
 * refused line leaves nothing half changed. Blank and comment lines count neither as applied nor
 * as refused.
 */
#include "app/ui/dialogs/TemplateAdditions.h"

#include <algorithm>
#include <sstream>

#include "core/io/FileSystem.h"
#include "core/lists/StrList.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {

// A file of this size is no list of template changes.
constexpr uint64_t kFileLimit = 256 * 1024;
// Dialog units beyond this reach no screen.
constexpr int kMostUnits = 4000;

// Both ends are included: 4000 passes, 4001 does not. A template needs at least 1 unit each way, a
// control may have 0.
bool InRange(int value, int least) { return value >= least && value <= kMostUnits; }

// The rest of the line after the stream's position, without the one blank before it.
std::wstring Rest(std::wistringstream& in) {
  std::wstring rest;
  std::getline(in, rest);
  if (!rest.empty() && rest.front() == L' ') rest.erase(0, 1);
  while (!rest.empty() && (rest.back() == L'\r' || rest.back() == L' ')) rest.pop_back();
  return rest;
}

bool ApplySize(std::wistringstream& in) {
  int id = 0, cx = 0, cy = 0;
  if (!(in >> id >> cx >> cy) || !InRange(cx, 1) || !InRange(cy, 1)) return false;
  auto found = FindDialogTemplate(id);
  if (!found) return false;
  DialogTemplate changed = *found;
  changed.cx = cx;
  changed.cy = cy;
  RegisterDialogTemplate(std::move(changed));
  return true;
}

// The line "control 100 5 BUTTON 10 20 50 14 Close now" puts item 5 at 10, 20 with size 50 by 14
// and the text "Close now". The class has to be a single word, as reading it stops at a blank.
bool ApplyControl(std::wistringstream& in) {
  int id = 0;
  DialogItemTemplate item;
  if (!(in >> id >> item.id >> item.className >> item.x >> item.y >> item.cx >> item.cy)) return false;
  if (!InRange(item.x, 0) || !InRange(item.y, 0) || !InRange(item.cx, 0) || !InRange(item.cy, 0)) return false;
  auto found = FindDialogTemplate(id);
  if (!found) return false;
  item.text = Rest(in);
  item.style = WS_CHILD | WS_VISIBLE;
  DialogTemplate changed = *found;
  auto& items = changed.items;
  // Drops all items with this id; the new one goes to the end of the list, not to the old one's
  // place.
  items.erase(std::remove_if(items.begin(), items.end(), [&](const DialogItemTemplate& i) { return i.id == item.id; }),
              items.end());
  items.push_back(std::move(item));
  RegisterDialogTemplate(std::move(changed));
  return true;
}

}  // namespace

STemplateAdditions ApplyTemplateAdditions(const std::wstring& path) {
  STemplateAdditions result;
  CStrList lines;
  // A file that exists but cannot be loaded leaves found false as well.
  if (!FileExists(path) || !lines.LoadFromFile(path, kFileLimit)) return result;
  result.found = true;
  for (int i = 0; i < lines.GetSize(); ++i) {
    std::wistringstream in(lines.GetAt(i));
    std::wstring verb;
    if (!(in >> verb) || verb.front() == L'#') continue;
    const bool done = verb == L"size" ? ApplySize(in) : verb == L"control" ? ApplyControl(in) : false;
    ++(done ? result.applied : result.refused);
  }
  return result;
}
