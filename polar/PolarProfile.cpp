// The polar's element in a profile and its four climb fills.
#include <string>

#include "core/settings/ProfileArchive.h"
#include "polar/GliderPolar.h"

namespace {
constexpr const wchar_t* kFillNames[4] = {L"VarioFillNeg", L"VarioFillBelowMc", L"VarioFillMc", L"VarioFillPos"};
constexpr double kMinReadOverload = 0.75;

struct DoubleAttr {
  const wchar_t* name;
  double CGliderPolar::*field;
};
// Read and Write both walk this table, so an entry added here is loaded and saved alike. Renaming
// one cuts it off from values stored under the old name.
constexpr DoubleAttr kDoubles[] = {
    {L"A", &CGliderPolar::a},
    {L"B", &CGliderPolar::b},
    {L"C", &CGliderPolar::c},
    {L"WingArea", &CGliderPolar::wingArea},
    {L"MinLoad", &CGliderPolar::minLoad},
    {L"MinWeight", &CGliderPolar::minWeight},
    {L"MaxWeight", &CGliderPolar::maxWeight},
    {L"Empty", &CGliderPolar::empty},
    {L"PilotWeight", &CGliderPolar::pilotWeight},
    {L"CopilotWeight", &CGliderPolar::copilotWeight},
    {L"Mc", &CGliderPolar::mc},
    {L"Bugs", &CGliderPolar::bugs},
    {L"Overload", &CGliderPolar::overload},
    {L"Stall", &CGliderPolar::stall},
};

// The fills are entries of their own beside the polar's element: key "Polar" and index 0 give
// "PolarVarioFillNeg". The index must be 0 to 3.
std::wstring FillKey(const wchar_t* key, int index) { return std::wstring(key) + kFillNames[index]; }
}  // namespace

bool CGliderPolar::Read(const wchar_t* section, const wchar_t* key, CProfileArchive* archive) {
  if (!archive) return false;
  // An element without a name (or no element) leaves the whole polar alone.
  std::wstring text;
  archive->OpenElement(text, section, key, nullptr, L"");
  if (text.empty()) {
    archive->EndElement();
    return false;
  }
  SetName(text.substr(0, kNameLength + 1));
  eteCalc = archive->GetAttrInt(L"EteCalc", eteCalc);
  eteUseAlt = archive->GetAttrBool(L"EteUseAlt", eteUseAlt);
  gliderClass = archive->GetAttrInt(L"Class", gliderClass);
  // The member's present value is handed in as the default for its attribute.
  for (const DoubleAttr& attr : kDoubles) this->*attr.field = archive->GetAttrDouble(attr.name, this->*attr.field);
  archive->EndElement();
  // ComputePolarFigures divides by the root of this ratio, so a stored zero or negative value
  // would leave no usable polar.
  if (overload < kMinReadOverload) overload = kMinReadOverload;
  for (int i = 0; i < 4; ++i) {
    bool penUntouched = true;
    bool fillUntouched = true;
    // The call takes the two flags, but their values are not used afterwards.
    archive->GetPenBrush(section, FillKey(key, i).c_str(), climbFills[i], penUntouched, fillUntouched);
  }
  // Comes last, so that it works from the coefficients, the raised loading ratio and the bugs just
  // read.
  Recalc(false);
  return true;
}

bool CGliderPolar::Write(const wchar_t* section, const wchar_t* key, CProfileArchive* archive) const {
  if (!archive) return false;
  // The old entry goes first, so the element is built anew under the same key.
  archive->DeleteEntry(section, key);
  archive->CreateElement(section, key, nullptr, name.c_str());
  archive->SetAttrInt(L"EteCalc", eteCalc);
  archive->SetAttrBool(L"EteUseAlt", eteUseAlt);
  archive->SetAttrInt(L"Class", gliderClass);
  for (const DoubleAttr& attr : kDoubles) archive->SetAttrDouble(attr.name, this->*attr.field);
  archive->EndElement();
  for (int i = 0; i < 4; ++i) archive->SetPenBrush(section, FillKey(key, i).c_str(), climbFills[i]);
  return true;
}
