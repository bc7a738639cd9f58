#pragma once
// The title bar shows the main window's text, as the handheld's navigation
// bar did: the display that draws the bar is told of each new text.
#include <functional>
#include <string>

namespace plat {

// Called on the thread that sets the main window's text; null: nobody is told.
void SetTitleTarget(std::function<void(const std::wstring&)> target);

}  // namespace plat
