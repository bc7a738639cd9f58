#include "settings/common/PageMenuChoice.h"

namespace {
// Set once at start-up on the UI thread, read there only.
PageMenuChoice g_choice;
}  // namespace

void SetPageMenuChoice(PageMenuChoice choice) { g_choice = std::move(choice); }

int32_t ChooseOnPageMenu(plat::HWND parent, const ComboTableRow* table, double current, const std::wstring& title) {
  return g_choice ? g_choice(parent, table, current, title) : -1;
}
