#pragma once
// The texts of the connection page: the interfaces a library offers with the
// program's ports and storage cards in place of its "COMx" and "FILEx", and
// the open text handed to the library.
#include <string>
#include <vector>

// intf as the library lists it ("AUTO,COMx"); every "COM"/"GPD" item gives
// way to the ports, every card root or "FILEx" to the cards, each list at the
// place of the first item it replaces.
std::vector<std::wstring> ExpandInterfaces(const std::wstring& intf, const std::vector<std::wstring>& ports,
                                           const std::vector<std::wstring>& cards);
// A port typed without its colon ("com2") gets one.
std::wstring NormaliseInterface(std::wstring text);
// intf, param, autointf, autofileintf and (behind a variometer) vario, one pair a line.
std::wstring BuildOpenText(const std::wstring& intf, const std::wstring& param, const std::vector<std::wstring>& ports,
                           const std::vector<std::wstring>& cards, bool vario);
// The storage cards present ("\SDMMC").
std::vector<std::wstring> CardFolders();
// The items of a ',' list (empty ones dropped), and joined by ','.
std::vector<std::wstring> SplitComma(const std::wstring& text);
std::wstring JoinComma(const std::vector<std::wstring>& items);
