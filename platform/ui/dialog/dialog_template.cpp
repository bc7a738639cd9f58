/*
 * Keeps one process-wide table from id to immutable template, with a mutex held around each
 * access. A lookup returns shared ownership, so a template already found stays usable after its id
 * is replaced or removed.
 */
#include "platform/ui/dialog/dialog_template.h"

#include <map>
#include <mutex>

#include "platform/ui/window/styles.h"

namespace plat {
namespace {

std::mutex g_mutex;
std::map<int, std::shared_ptr<const DialogTemplate>>& Templates() {
  // Created on first use and not deleted, so the map is not torn down by static destructors at
  // exit. Callers hold g_mutex.
  static auto* templates = new std::map<int, std::shared_ptr<const DialogTemplate>>;
  return *templates;
}

}  // namespace

DialogTemplate FontDialogTemplate(int id, DWORD style, std::wstring caption, int cx, int cy,
                                  std::vector<DialogItemTemplate> items) {
  DialogTemplate t;
  t.id = id;
  t.style = style | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = std::move(caption);
  t.fontFace = L"Tahoma";
  t.items = std::move(items);
  return t;
}

void RegisterDialogTemplate(DialogTemplate tmpl) {
  std::lock_guard lock(g_mutex);
  const int id = tmpl.id;
  Templates()[id] = std::make_shared<const DialogTemplate>(std::move(tmpl));
}

void RemoveDialogTemplate(int id) {
  std::lock_guard lock(g_mutex);
  Templates().erase(id);
}

std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id) {
  std::lock_guard lock(g_mutex);
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : it->second;
}

}  // namespace plat
