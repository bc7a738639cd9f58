#pragma once
// The typed interface through which the configuration profile and other
// holders of structured settings are read and written: simple values, the
// program's composite setting types and elements with attributes. Reads return
// their defaults (or leave their outputs alone) when a value is absent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

class CFontDesc;
class CPenBrush;

// A glider polar as stored in a profile.
struct ProfilePolarRecord {
  wchar_t name[16] = {};  // at most 13 used
  double a = 0;
  double b = 0;
  double c = 0;
  double vstall = 0;
  double loadmin = 0;
  uint8_t flags = 0;
};

// One entry of an item list; an entry with index -1 ends a list.
struct ProfileItemEntry {
  int32_t index = -1;
  int32_t resId = 0;
  std::wstring text;  // empty: no text
  double factor = 0;
};

class CProfileArchive {
 public:
  static constexpr double kNoValue = -16384.0;

  virtual ~CProfileArchive() = default;

  virtual bool Open(const std::wstring& path) = 0;
  virtual bool Save(const std::wstring& path) = 0;
  virtual bool Create(const wchar_t* rootName) = 0;
  virtual bool Close() = 0;
  // A null key removes the whole section.
  virtual void DeleteEntry(const wchar_t* section, const wchar_t* key) = 0;

  virtual bool GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) = 0;
  virtual bool GetBool(const wchar_t* section, const wchar_t* key, bool def) = 0;
  virtual int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t def) = 0;
  virtual std::wstring& GetString(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                  const wchar_t* def) = 0;
  virtual double GetDouble(const wchar_t* section, const wchar_t* key, double def) = 0;
  // Radians; stored in degrees, the no-value marker as it is.
  virtual double GetAngle(const wchar_t* section, const wchar_t* key, double def);
  virtual void GetFont(const wchar_t* section, const wchar_t* key, CFontDesc& font) = 0;
  virtual void GetPenBrush(const wchar_t* section, const wchar_t* key, CPenBrush& style, bool& penUntouched,
                           bool& fillUntouched) = 0;
  virtual void GetZoomStyle(const wchar_t* section, const wchar_t* key, double& zoom, CPenBrush& style,
                            bool& penUntouched, bool& fillUntouched) = 0;
  virtual void GetZoomRange(const wchar_t* section, const wchar_t* key, double& zoom, double& insetZoom,
                            CPenBrush& style, bool& penUntouched, bool& fillUntouched) = 0;
  virtual void GetLabels(const wchar_t* section, const wchar_t* key, double& zoom, int32_t& length, int32_t& label1,
                         int32_t& label2, uint8_t& column1, uint8_t& column2, uint8_t& singleLine) = 0;
  virtual plat::RECT& GetRect(plat::RECT& out, const wchar_t* section, const wchar_t* key,
                              const plat::RECT& def) = 0;
  virtual void GetPolar(const wchar_t* section, const wchar_t* key, ProfilePolarRecord& polar) = 0;
  // items receives count entries and the terminating one; true when count > 0.
  virtual bool GetItemList(const wchar_t* section, std::vector<ProfileItemEntry>& items, int& count) = 0;

  virtual bool SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) = 0;
  virtual bool SetBool(const wchar_t* section, const wchar_t* key, bool value) = 0;
  virtual bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) = 0;
  virtual bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) = 0;
  virtual bool SetDouble(const wchar_t* section, const wchar_t* key, double value) = 0;
  virtual bool SetAngle(const wchar_t* section, const wchar_t* key, double radians);
  virtual bool SetFont(const wchar_t* section, const wchar_t* key, const CFontDesc& font) = 0;
  virtual bool SetPenBrush(const wchar_t* section, const wchar_t* key, const CPenBrush& style) = 0;
  virtual bool SetZoomStyle(const wchar_t* section, const wchar_t* key, double zoom, const CPenBrush& style) = 0;
  virtual bool SetZoomRange(const wchar_t* section, const wchar_t* key, double zoom, double insetZoom,
                            const CPenBrush& style) = 0;
  virtual bool SetLabels(const wchar_t* section, const wchar_t* key, double zoom, int32_t length, int32_t label1,
                         int32_t label2, uint8_t column1, uint8_t column2, uint8_t singleLine) = 0;
  virtual bool SetRect(const wchar_t* section, const wchar_t* key, const plat::RECT& rect) = 0;
  // Writes the entries before the one with index -1 as "Item0", "Item1" ...;
  // blankTextWithoutResource writes no text for entries without a resource id.
  virtual bool SetItemList(const wchar_t* section, const ProfileItemEntry* items, bool blankTextWithoutResource) = 0;

  // Elements with attributes: the key element becomes the current element,
  // the target of the attribute operations, until EndElement.
  virtual std::wstring& OpenElement(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                    const wchar_t* typeName, const wchar_t* def) = 0;
  virtual bool CreateElement(const wchar_t* section, const wchar_t* key, const wchar_t* typeName,
                             const wchar_t* text) = 0;
  virtual void EndElement() = 0;
  virtual bool GetAttrBool(const wchar_t* name, bool def) = 0;
  virtual int32_t GetAttrInt(const wchar_t* name, int32_t def) = 0;
  virtual std::wstring& GetAttrString(std::wstring& out, const wchar_t* name, const wchar_t* def) = 0;
  virtual double GetAttrDouble(const wchar_t* name, double def) = 0;
  virtual plat::RECT& GetAttrRect(plat::RECT& out, const wchar_t* name, const plat::RECT& def) = 0;
  virtual bool SetAttrBool(const wchar_t* name, bool value) = 0;
  virtual bool SetAttrInt(const wchar_t* name, int32_t value) = 0;
  virtual bool SetAttrString(const wchar_t* name, const wchar_t* text) = 0;
  virtual bool SetAttrDouble(const wchar_t* name, double value) = 0;
  virtual bool SetAttrRect(const wchar_t* name, const plat::RECT& rect) = 0;
};
