// GPX: every "wpt" element under the root, its position from the "lat" and
// "lon" attributes, the elevation from "ele", the code from "name" and the
// name from "desc" (or the code).
#include "core/geo/Geodesy.h"
#include "core/text/NumberText.h"
#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlVariant.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

// Degrees of a number attribute in radians; false when missing or not a number.
bool DegreesAttribute(CVtxXmlDoc& doc, TiXmlElement* element, const wchar_t* name, double& radians) {
  CXmlVariant value;
  if (!doc.GetAttribute(element, name, value, CXmlVariant::VT_BSTR)) return false;
  bool error = false;
  const double degrees = ParseDoublePlain(TrimBlanks(value.strVal), 0.0, &error);
  radians = degrees * geo::kDegToRad;
  return !error;
}

bool ParseWpt(CVtxXmlDoc& doc, TiXmlElement* element, CWpItem& wp) {
  if (!DegreesAttribute(doc, element, L"lat", wp.latitude) || !DegreesAttribute(doc, element, L"lon", wp.longitude))
    return false;
  TiXmlElement* ele = nullptr;
  if (doc.FindChild(element, L"ele", &ele)) {
    bool error = false;
    const int32_t elevation = ParseIntPlain(TrimBlanks(CVtxXmlDoc::GetText(ele)), 0, &error);
    if (!error) wp.elevation = elevation;
  }
  const std::wstring code = doc.GetChildString(element, L"name", L"");
  const std::wstring desc = doc.GetChildString(element, L"desc", L"");
  const std::wstring_view name = TrimBlanks(desc);
  wp.SetCode(code);
  wp.SetName(name.empty() ? std::wstring_view(code) : name);
  return true;
}

}  // namespace

bool ReadGpx(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  if (!stream) return false;
  CVtxXmlDoc doc;
  if (!doc.LoadFromStream(*stream, 0) || !doc.GetRoot()) return false;
  CTextWpReader reader(container, fileIndex);
  for (TiXmlElement* e = CVtxXmlDoc::FirstChildElement(doc.GetRoot()); e; e = CVtxXmlDoc::NextSiblingElement(e)) {
    if (CVtxXmlDoc::GetName(e) != L"wpt") continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    reader.Finish(wp, ParseWpt(doc, e, *wp));
  }
  return true;
}
