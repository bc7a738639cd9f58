#pragma once
// Code page 1252, the 8-bit texts at the library boundary. Done here by table:
// the system's converter keeps per-thread state, which would pin a library in
// memory after the host unloads it.
#include <string>
#include <string_view>

std::wstring Cp1252ToWide(std::string_view bytes);
// A character outside the code page is reduced to its low byte.
std::string WideToCp1252(std::wstring_view text);
