#pragma once
// The built-in control classes ("Button", "Edit", "SysListView32" ...), registered
// on first need. Returns true when they were registered by this call.
namespace plat {
bool RegisterControlClasses();
}
