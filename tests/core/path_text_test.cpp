/*
 * Checks the helpers that cut paths into folder, name, parent and extension, join them again, trim
 * text and filter directory entries. They work on the text alone, so no files are needed.
 */
#include "core/io/PathText.h"

#include <gtest/gtest.h>

#include "platform/os/text/text.h"

namespace {

struct PathCase {
  const wchar_t* path;
  const wchar_t* folder;
  const wchar_t* name;
  const wchar_t* parent;
  const wchar_t* noExtension;
};

// A colon ends the folder part just as a backslash does, so COM1: is all folder and has no name.
// The last dot counts only within the name: \a.b\c has no extension, while .hidden is nothing but
// extension and leaves just the backslash.
TEST(PathText, SplitsFolderNameParentAndExtension) {
  const PathCase cases[] = {
      {L"\\a\\b.txt", L"\\a\\", L"b.txt", L"\\a", L"\\a\\b"},
      {L"\\a\\b\\", L"\\a\\b\\", L"", L"\\a\\b", L"\\a\\b\\"},
      {L"\\a\\b", L"\\a\\", L"b", L"\\a", L"\\a\\b"},
      {L"COM1:", L"COM1:", L"", L"COM1:", L"COM1:"},
      {L"C:x.igc", L"C:", L"x.igc", L"C:", L"C:x"},
      {L"file.tar.gz", L"", L"file.tar.gz", L"", L"file.tar"},
      {L"\\a.b\\c", L"\\a.b\\", L"c", L"\\a.b", L"\\a.b\\c"},
      {L"\\.hidden", L"\\", L".hidden", L"", L"\\"},
      {L"", L"", L"", L"", L""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(plat::WideToUtf8(c.path));
    EXPECT_EQ(GetFolderPart(c.path), c.folder);
    EXPECT_EQ(GetFileNamePart(c.path), c.name);
    EXPECT_EQ(GetParentFolder(c.path), c.parent);
    EXPECT_EQ(RemoveExtension(c.path), c.noExtension);
  }
}

TEST(PathText, JoinsAndTrims) {
  struct {
    const wchar_t* in;
    const wchar_t* added;
    const wchar_t* removed;
  } cases[] = {
      {L"", L"\\", L""},
      {L"\\a", L"\\a\\", L"\\a"},
      {L"\\a\\", L"\\a\\", L"\\a"},
      {L"\\a\\\\", L"\\a\\\\", L"\\a\\"},
  };
  // One backslash at most is added or removed, so a doubled one loses only its last.
  for (const auto& c : cases) {
    EXPECT_EQ(AddTrailingBackslash(c.in), c.added);
    EXPECT_EQ(RemoveTrailingBackslash(c.in), c.removed);
  }
  EXPECT_EQ(ChangeExtension(L"\\a\\c.igc", L".txt"), L"\\a\\c.txt");
  // Without an extension the new one is appended; the folder's dot stays untouched.
  EXPECT_EQ(ChangeExtension(L"\\a.b\\c", L".txt"), L"\\a.b\\c.txt");
  std::wstring text = L" \t padded text \r\n";
  TrimString(text);
  EXPECT_EQ(text, L"padded text");
  text = L"   ";
  TrimString(text);
  EXPECT_EQ(text, L"");
}

TEST(PathText, ListableNamesSkipDotNames) {
  EXPECT_TRUE(IsListableName(L"Flights"));
  EXPECT_FALSE(IsListableName(L""));
  EXPECT_FALSE(IsListableName(L"."));
  EXPECT_FALSE(IsListableName(L".."));
  EXPECT_FALSE(IsListableName(L".git"));
}

}  // namespace
