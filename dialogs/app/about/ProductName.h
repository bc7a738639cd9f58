#pragma once
// The product's name and version as captions, questions and the about box show them.
#include <string>

std::wstring GetProductName();     // "Ventora Voviva"
std::wstring GetVersionPrefix();   // "PDA ", ending with a blank
std::wstring GetVersionNumber();   // "9.45.001"
// "%s (Ver %s)" with the name and the prefixed number.
std::wstring GetProductVersionLine();
// The same line for another program of the product (the recorder wizard).
std::wstring GetProductVersionLine(const std::wstring& name);
