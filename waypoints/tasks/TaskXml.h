#pragma once
// XML task files: a competition task point by point, with its start rules
// and warnings, excluded airspaces, a version and a change log.
#include <cstdint>
#include <string>
#include <vector>

class CNamedTask;
class CStrm;
class CTaskRunPoint;
class CVtxXmlDoc;
class TiXmlElement;

// A file that claims more versions than this is refused: its change log
// would be walked once per version.
inline constexpr int32_t kMaxTaskXmlVersion = 10000;
// More task points than this are refused.
inline constexpr int32_t kMaxTaskXmlPoints = 100;

struct CTaskXmlExtras {
  std::wstring excludedAirspaces;
  int32_t taskVersion = -1;  // the caller's value is the default when the file has none
  std::vector<std::wstring> changeLog;
};

// Fills the task from the document; a document that is refused leaves the
// task cleared, the extras empty with version -1, and error telling why.
bool ReadTaskXml(CNamedTask& task, CStrm& stream, CTaskXmlExtras& extras, std::wstring* error = nullptr);
void ReadTaskXmlPoint(CVtxXmlDoc& doc, TiXmlElement* element, CTaskRunPoint& point);

// Writes the task in the same form (root "task"); false when the file could
// not be written.
bool WriteTaskXml(CNamedTask& task, const std::wstring& path, const CTaskXmlExtras& extras);
