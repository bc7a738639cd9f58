#pragma once
// The texts that make one item library of the shared code: which program it
// starts and under which names it shows.
struct STodayVariant {
  const wchar_t* windowClass;
  const wchar_t* windowName;
  const wchar_t* optionsTitle;
  const wchar_t* caption;        // string 1, and the default when it cannot be loaded
  const wchar_t* registryKey;    // under HKLM: ProgramFolder and ProgramFile
  const wchar_t* defaultFile;
  const wchar_t* defaultFolder;  // with its final backslash
};

inline constexpr STodayVariant kFetchwingToday{
    L"FetchwingTodayClass", L"FetchwingTodayWnd", L"Fetchwing Today Options", L"Fetchwing",
    L"SOFTWARE\\Skarvel\\Fetchwing", L"Fetchwing.exe", L"\\Program Files\\mVentora\\"};

inline constexpr STodayVariant kVentoraToday{
    L"VtxTodayClass", L"VtxTodayWnd", L"mVentora Today Options", L"Ventora Voviva",
    L"SOFTWARE\\Skarvel\\mVentora", L"mVentora.exe", L"\\Program Files\\mVentora\\"};
