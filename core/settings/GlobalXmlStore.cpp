/*
 * Reads shell options and passes them to a host, and loads and saves four text lists. Each list is
 * a section with a "Cnt" entry and numbered values from "Value0" on. Saving needs the store open
 * already, as LoadDeclarationLists leaves it.
 */
#include "core/settings/GlobalXmlStore.h"

#include "platform/os/fs/path_map.h"

namespace {

const wchar_t kCeMfc[] = L"CeMfc";
const wchar_t kHx4700[] = L"HP iPAQ hx4700";

std::wstring ValueKey(int index) { return L"Value" + std::to_wstring(index); }

}  // namespace

CGlobalXmlStore::~CGlobalXmlStore() { Close(); }

bool CGlobalXmlStore::Open() { return CXmlStore::Open(kStoreName); }

bool CGlobalXmlStore::LoadCeMfcOptions(uint32_t& flags, bool keepOpen, ICeMfcOptionsHost& host) {
  flags = 0;
  host.SetShellScale(host.ScreenScaleX(), host.ScreenScaleY());
  // A failed open shows only in the result; the host still gets its settings.
  bool opened = Open();

  int32_t skip = GetInt(kCeMfc, L"DisableAygLoad", -1);
  // -1 stands for an absent entry. The default is then 1 when the work area is reported to start
  // at row 0, otherwise 0.
  if (skip < 0) {
    int32_t top = -1;
    int32_t def = host.GetWorkAreaTop(top) && top == 0 ? 1 : 0;
    skip = GetInt(kCeMfc, L"DisableAygLoad", def);
  }
  host.SetSkipShellLibraries(skip != 0);
  // Storing the outcome makes later runs use it instead of asking for the work area again.
  SetInt(kCeMfc, L"DisableAygLoad", skip);

  // A stored 75 reaches the host as 0.75.
  host.SetCommandBarWidth(GetInt(kCeMfc, L"CmdBarWidthPercent", 100) / 100.0);

  uint32_t major = 0;
  std::wstring oem;
  if (host.GetOsVersion(major, oem)) {
    bool hx4700 = major < 5 && plat::NamesEqualNoCase(oem.substr(0, 260), kHx4700);
    int32_t stretchDefault = hx4700 ? 1 : 0;
    if (GetInt(kCeMfc, L"DisableMenuIcons", 0)) flags |= kDisableMenuIcons;
    if (GetInt(kCeMfc, L"DisableMenuIconsStretch", stretchDefault)) flags |= kDisableMenuIconsStretch;
    if (GetInt(kCeMfc, L"DisableMenuIconsHorzOnly", stretchDefault)) flags |= kDisableMenuIconsHorzOnly;
  }
  if (!keepOpen) Close();
  return opened;
}

bool CGlobalXmlStore::LoadDeclarationLists() {
  bool opened = Open();
  ReadList(L"Decl_pilot", m_pilots);
  ReadList(L"Decl_CN", m_competitionIds);
  ReadList(L"Decl_GliderType", m_gliderTypes);
  ReadList(L"Decl_Registration", m_registrations);
  return opened;
}

bool CGlobalXmlStore::SaveDeclarationLists() {
  bool ok = WriteList(L"Decl_pilot", m_pilots);
  // The write stands before "&& ok" so that a failed list does not keep the later ones from being
  // written.
  ok = WriteList(L"Decl_CN", m_competitionIds) && ok;
  ok = WriteList(L"Decl_GliderType", m_gliderTypes) && ok;
  return WriteList(L"Decl_Registration", m_registrations) && ok;
}

void CGlobalXmlStore::ReadList(const wchar_t* section, CStrList& list) {
  list.RemoveAll();
  int32_t count = GetInt(section, L"Cnt", 0);
  // A zero or negative count leaves the list empty, and a huge one stops at kMaxListEntries.
  for (int i = 0; i < count && i < kMaxListEntries; ++i) list.Add(GetString(section, ValueKey(i).c_str(), L""));
}

bool CGlobalXmlStore::WriteList(const wchar_t* section, const CStrList& list) {
  if (!IsOpen()) return false;
  // Clearing the section first keeps values of a longer earlier list from lingering beyond the new
  // count.
  DeleteEntry(section, nullptr);
  bool ok = SetInt(section, L"Cnt", list.GetSize());
  for (int i = 0; i < list.GetSize(); ++i) ok = SetString(section, ValueKey(i).c_str(), list.GetAt(i).c_str()) && ok;
  return ok;
}
