#include <string>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/database/AirspaceReaders.h"
#include "airspace/openair/OpenAirParser.h"
#include "core/lists/StrList.h"
#include "core/objects/ItfPresize.h"
#include "core/text/ConverterBase.h"
#include "core/text/LooksBinary.h"
#include "core/thread/LogFile.h"
#include "platform/os/fs/mapped_file.h"

bool ReadOpenAirFile(CAirspaceContainer& database, const std::wstring& path, int& error, int fileIndex,
                     bool loadAirspace, bool loadNotams) {
  plat::MappedFile view;
  if (view.Open(path) != 0) {
    error = kLoadOpenFailed;
    return false;
  }
  if (!view.Data() || view.Size() == 0) {
    error = kLoadParseFailed;
    return false;
  }
  if (uint64_t(view.Size()) > CStrList::kMaxTextFile) {
    LogWrite(L"Airspace: " + path + L" is larger than " + std::to_wstring(CStrList::kMaxTextFile >> 20) +
             L" MB and not read");
    error = kLoadParseFailed;
    return false;
  }
  if (LooksLikeBinary(view.Data(), static_cast<size_t>(view.Size()))) {
    LogWrite(L"Airspace: " + path + L" holds binary data, not OpenAir text: not read");
    error = kLoadNotText;
    return false;
  }
  CStrList reader;
  CConverterBase converter;
  reader.OpenBuffer(view.Data(), static_cast<size_t>(view.Size()));
  // An airspace takes a few lines of class, name, limits and points: the file
  // holds at most about one per 128 bytes.
  const CItfPresize presize(database, int64_t(view.Size() / 128));
  COpenAirParser parser(&database, fileIndex, loadAirspace, loadNotams,
                        COpenAirParser::FilePointLimit(uint64_t(view.Size())));
  std::wstring line;
  int number = 0;
  std::vector<int> tooLong;
  // The lines read are done with: a national file repeated many times over
  // need not stay in memory beside the airspaces made of it. The step is what
  // the file adds to the load's peak: a quarter of a megabyte is as much as a
  // few hundred polygons, at one system call a step.
  constexpr size_t kReleaseStep = size_t(256) << 10;
  size_t released = 0;
  while (reader.ReadLine(converter, line)) {
    if (reader.GetReadPos() >= released + kReleaseStep) {
      released = reader.GetReadPos();
      view.ReleaseBefore(released);
    }
    ++number;
    if (reader.GetLongLineCount() > int(tooLong.size())) tooLong.push_back(number);
    else parser.ParseLine(line, number);
  }
  parser.FinishItem();
  // The line reader's text ends at a NUL byte: what follows is said, never dropped unseen.
  const size_t textEnd = reader.GetTextEnd(), size = static_cast<size_t>(view.Size());
  reader.CloseRead();
  if (textEnd < size) {
    database.SetLoadIgnoredBytes(textEnd, size - textEnd);
    LogWrite(L"Airspace: " + DescribeIgnoredBytes(path, textEnd, size - textEnd));
  }
  for (const int n : tooLong) {
    database.AddLoadErrorLine(n);
    LogWrite(L"Airspace: line " + std::to_wstring(n) + L" of " + path + L" is longer than " +
             std::to_wstring(CStrList::kMaxReadLine >> 10) + L" KB and not read");
  }
  // Every refused line is kept for the load result; the log names the first
  // few and counts the rest (a hostile file may refuse a million).
  constexpr size_t kLoggedLines = 20;
  const std::vector<int>& refused = parser.GetErrorLines();
  for (size_t i = 0; i < refused.size(); ++i) {
    database.AddLoadErrorLine(refused[i]);
    if (i < kLoggedLines) LogWrite(L"Airspace: line " + std::to_wstring(refused[i]) + L" of " + path + L" not read");
  }
  if (refused.size() > kLoggedLines)
    LogWrite(L"Airspace: " + std::to_wstring(refused.size() - kLoggedLines) + L" more lines of " + path + L" not read");
  if (const int line = parser.GetPointLimitLine()) {
    database.SetLoadPointLimit(parser.GetFilePointLimit(), line);
    LogWrite(L"Airspace: " + DescribePointLimit(path, parser.GetFilePointLimit(), line));
  }
  // Lines that could not be read fail the load, but the airspaces around them stay.
  error = parser.GetErrorLines().empty() && tooLong.empty() ? kLoadOk : kLoadInvalidFormat;
  return error == kLoadOk;
}
