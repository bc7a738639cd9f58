// The declaration: the pilot and task records in their IGC form, as the
// card's file "system\decl" or as numbered "$PLXVC,DECL" lines.
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/qel/link/QelLink.h"
#include "drivers/qel/text/QelSentence.h"
#include "platform/os/fs/fs.h"

namespace qel {

namespace {

constexpr uint32_t kLineTimeout = 2000;
constexpr int kTries = 3, kMostLines = 1000;
// The library's build date, sent as the declaration's last line.
constexpr const char* kBuildDate = "Nov 15 2024";
// A declaration file larger than this is no declaration.
constexpr size_t kMostDeclarationBytes = 256 * 1024;

// Blank lines are dropped and one trailing carriage return is cut, so "A\r\n\r\nB" gives "A" and
// "B". WriteDeclarationLines numbers the result, so a blank line never takes a number.
std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line feed runs to the end of the text; the next start then lies past
    // the end and stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

}  // namespace

// On the card a missing file means an empty declaration and success, while one that cannot be read
// or decoded gives kErrNotOpen. Over the serial line a text that cannot be decoded gives
// kErrShort.
int CCommLink::ReadDeclaration(CDrvDeclaration& declaration) {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Reading declaration");
  IDrvDataCodec* codec = GetDrvDataCodec();
  int rc = 0;
  std::string text;
  if (m_folderMode) {
    if (plat::GetFileAttributes(m_declarationFile) == plat::INVALID_FILE_ATTRIBUTES) {
      declaration = CDrvDeclaration();
    } else {
      rc = plat::ReadFileContent(m_declarationFile, text, kMostDeclarationBytes) == plat::kFsOk && codec &&
                   codec->ReadDeclaration(text, declaration)
               ? 0
               : kErrNotOpen;
    }
  } else {
    rc = ReadDeclarationLines(text);
    if (rc == 0 && !(codec && codec->ReadDeclaration(text, declaration))) rc = kErrShort;
  }
  DrvLog("Declaration read, result = %d", rc);
  // Cleared after success and failure alike, so that a cancel request does not carry over into the
  // next operation.
  ClearCancel();
  return rc;
}

// Makes up to three attempts, each asking for the whole declaration again into an emptied text. A
// cancel ends it at once; otherwise the last attempt's code is returned. The text is meaningful
// only when the result is 0.
int CCommLink::ReadDeclarationLines(std::string& text) {
  int rc = kErrShort;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    text.clear();
    std::vector<std::string> lines;
    rc = DoNmeaCommand("PLXVC,DECL,R,1,1000,", "PLXVC,DECL,A", kMostLines, lines, 0, kMostLines, kLineTimeout);
    if (rc == kErrCancelled) return rc;
    // The recorder sends fewer lines than asked: the answer ends with the
    // line whose number is the line count.
    if (rc == kErrShort && !lines.empty()) {
      std::vector<std::string> f;
      SplitFields(lines.back(), f, 5);
      // Fields 3 and 4 are the line's number and the line count: 7 of 7 is complete, 6 of 7 leads
      // to another attempt. The test for an empty field keeps two missing values from passing as
      // equal.
      if (!f[3].empty() && f[3] == f[4]) rc = 0;
    }
    if (rc != 0) continue;
    for (size_t i = 0; rc == 0 && i < lines.size(); ++i) {
      int number = 0;
      const std::string line = StripFields(lines[i], 5, 3, number);
      // Numbers must run 1, 2, 3 without gap or repeat; after 1, a line numbered 3 fails the
      // attempt, though the lines themselves arrived intact.
      if (number != int(i + 1)) {
        rc = kErrChecksum;
        Flush("PLXVC,DECL,A", kLineTimeout);
      }
      text += line;
    }
    if (rc == 0) return 0;
  }
  return rc;
}

// A declaration that cannot be encoded, or encodes to nothing, is refused before the card's file
// or the recorder is touched.
int CCommLink::WriteDeclaration(const CDrvDeclaration& declaration) {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Writing declaration");
  std::string text;
  IDrvDataCodec* codec = GetDrvDataCodec();
  int rc = 0;
  // Every inner point's zone is written, its default one too.
  if (!codec || !codec->WriteRecorderDeclaration(declaration, text) || text.empty()) {
    rc = kErrNotOpen;
  } else if (m_folderMode) {
    // The result is not looked at here: whether the declaration was stored is judged by the file
    // write alone.
    plat::CreateDirectory(m_folder + L"system");
    rc = plat::ReplaceFileContent(m_declarationFile, text.data(), text.size()) == plat::kFsOk ? 0 : kErrNotOpen;
  } else {
    rc = WriteDeclarationLines(text);
  }
  DrvLog("Declaration written, result = %d", rc);
  ClearCancel();
  return rc;
}

// Sends one line at a time and waits for its answer before the next. The total goes with each line
// and includes the added last one: ten record lines are sent as 1 of 11 up to 11 of 11.
int CCommLink::WriteDeclarationLines(const std::string& text) {
  std::vector<std::string> lines = NonEmptyLines(text);
  lines.push_back(std::string("LQVMCreatedByFetchwing:") + kBuildDate);
  const int count = int(lines.size());
  for (int n = 1; n <= count; ++n) {
    std::vector<std::string> answer;
    const int rc = DoNmeaCommand("PLXVC,DECL,W," + std::to_string(n) + "," + std::to_string(count) + "," +
                                     lines[size_t(n - 1)],
                                 "PLXVC,DECL,C", 1, answer, n - 1, count, kLineTimeout);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace qel
