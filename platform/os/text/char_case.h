#pragma once
// Case of single characters over the whole of Unicode (the handheld's
// CharLower/CharUpper), whatever locale the process runs in.
namespace plat {

wchar_t CharLower(wchar_t c);
wchar_t CharUpper(wchar_t c);

}  // namespace plat
