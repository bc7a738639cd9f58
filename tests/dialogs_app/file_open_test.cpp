// "Open File" / "Save File" on a device root of its own: the filter's
// entries, where the browser starts, what a tap or OK on a name gives in the
// three modes, the font buttons and column widths it keeps, and the picture
// at the three screen sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/script/PilotScript.h"
#include "config/settings/Settings.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/files/FileOpenDlg.h"
#include "dialogs/app/files/FileOpenPaths.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "settings/port/TerminalLog.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

// Fixture for the dialog tests: a screen with a frame window, a temporary device root with four
// files under Data, and helpers that open the dialog and tap in it.
class FileOpen : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = std::filesystem::canonical(mvtest::MakeTempDir("file-open-root")).string();
    // A failure here ends SetUp and skips the test body, so no test runs against another root.
    ASSERT_EQ(SetDeviceRoot(m_root), 0);
    // The templates are registered before any test creates the dialog.
    RegisterAppDialogTemplates();
    MakeFile("Data/Alps.cup", "name,code\r\n");
    MakeFile("Data/notes.txt", "x");
    MakeFile("Data/.hidden", "x");
    MakeFile("Data/Maps/Alps.vtm", "vtm");
  }
  // The windows go first, then the files they may still be showing.
  void TearDown() override {
    UiScreenTest::TearDown();
    std::filesystem::remove_all(m_root);
  }
  // Creates the missing parent folders first, since a stream cannot. Binary mode keeps the line
  // ends as given on each platform.
  void MakeFile(const std::string& relative, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(m_root + "/" + relative).parent_path());
    std::ofstream(m_root + "/" + relative, std::ios::binary) << content;
  }
  // The dialog run with steps; the path it gave (empty after Cancel).
  std::wstring Run(const std::wstring& path, bool folderMode, bool saveMode, std::function<void()> steps,
                   const std::wstring& filter = L"Waypoints|*.cup|Text|*.txt|All Files|*.*||") {
    // The default extension is txt for every run, which is what a name without one gets in save
    // mode.
    CFileOpenDlg dialog(CWnd::FromHandle(m_frame), path, filter, L"txt", folderMode, saveMode);
    CTestDriver driver;
    // The steps are only queued here; they run while DoModal below holds the message loop.
    driver.Then(std::move(steps));
    // Closes the dialog if the steps left it open, as after a refused name. Without this DoModal
    // would not return and the test would hang.
    driver.Then([] {
      if (CTestDriver::ActiveDialog()) CTestDriver::Command(IDCANCEL);
    });
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : L"";
  }
  // Reads the names from column 1 as they are shown, so folders appear as " [Maps]", with the
  // leading space and the brackets.
  static std::vector<std::wstring> Rows() { return ListRowTexts(CTestDriver::Control(kFileOpenListId), 1); }
  // A tap on the row whose name is the text.
  static void TapRow(const std::wstring& name) {
    const HWND list = CTestDriver::Control(kFileOpenListId);
    const std::vector<std::wstring> rows = ListRowTexts(list, 1);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] != name) continue;
      // The row's rectangle is in the list's client coordinates, so its centre is converted to
      // screen coordinates before the tap.
      RECT r{};
      SendMessage(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
      POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(list, &at);
      CTestDriver::TapAt(at);
      return;
    }
    // Records the failure without stopping, so the driver's last step can still cancel the dialog.
    ADD_FAILURE() << "no row " << WideToUtf8(name);
  }
  std::string m_root;
};

TEST(FileOpenPaths, TheFilterEndsAtAnEmptyDescription) {
  // The empty text after *.igc stands where the next description would be and ends the list, so
  // the Hidden entry is not read.
  const auto entries = ParseFileFilter(L"IGC Files|*.igc||Hidden|*.x|");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].description, L"IGC Files");
  EXPECT_EQ(entries[0].pattern, L"*.igc");
  EXPECT_EQ(ParseFileFilter(L"A|*.a|B|*.b||").size(), 2u);
  EXPECT_TRUE(ParseFileFilter(L"").empty());
}

TEST(FileOpenPaths, FoldersParentsAndRoots) {
  // The empty string is the device root: it is shown as "\\" and is its own parent. A drive is
  // kept as "C:" without a backslash, gets one only when shown, and is the parent of "C:\\Data".
  struct Case {
    const wchar_t* folder;
    const wchar_t* shown;
    const wchar_t* parent;
    const wchar_t* root;
  } const cases[] = {{L"", L"\\", L"", L""},
                     {L"\\Data", L"\\Data", L"", L""},
                     {L"\\Data\\Maps", L"\\Data\\Maps", L"\\Data", L""},
                     {L"C:", L"C:\\", L"", L"C:"},
                     {L"C:\\Data", L"C:\\Data", L"C:", L"C:"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FolderShown(c.folder), c.shown) << WideToUtf8(c.folder);
    EXPECT_EQ(ParentFolder(c.folder), c.parent) << WideToUtf8(c.folder);
    EXPECT_EQ(RootFolder(c.folder), c.root) << WideToUtf8(c.folder);
  }
  // Only a relative name is joined to the folder; one that starts with a backslash or a drive
  // replaces it.
  EXPECT_EQ(AbsolutePath(L"\\Data", L"a.txt"), L"\\Data\\a.txt");
  EXPECT_EQ(AbsolutePath(L"\\Data", L"\\b\\a.txt"), L"\\b\\a.txt");
  EXPECT_EQ(AbsolutePath(L"\\Data", L"C:\\a.txt"), L"C:\\a.txt");
}

TEST_F(FileOpen, WhereTheBrowserStartsAndWhatANameMeans) {
  // An existing file is split into the folder to list and the name to put in the edit field.
  const SFileOpenStart file = FileOpenStart(L"\\Data\\Alps.cup", false, false);
  EXPECT_EQ(file.folder, L"\\Data");
  EXPECT_EQ(file.name, L"Alps.cup");
  const SFileOpenStart folder = FileOpenStart(L"\\Data\\Maps\\", false, false);
  EXPECT_EQ(folder.folder, L"\\Data\\Maps") << "the trailing '\\' goes";
  EXPECT_EQ(folder.name, L"");
  EXPECT_EQ(FileOpenStart(L"\\Data\\Maps", true, false).name, L"\\Data\\Maps") << "folder mode keeps the folder";
  // In save mode the file need not exist; its folder does, so the path is split in the same way.
  const SFileOpenStart fresh = FileOpenStart(L"\\Data\\new.txt", false, true);
  EXPECT_EQ(fresh.folder, L"\\Data");
  EXPECT_EQ(fresh.name, L"new.txt");
  EXPECT_EQ(FileOpenStart(L"\\Nowhere\\x.txt", false, true).folder, L"") << "a missing folder shows the root";

  // Each case is one name chosen while \\Data is shown. byTap tells a tap on a row from OK on the
  // typed name, and the two can differ: in folder mode a tap on Maps opens it, while OK returns
  // it.
  struct Case {
    const wchar_t* candidate;
    bool folderMode, saveMode, byTap;
    SFileChoice::Kind kind;
    const wchar_t* path;
  } const cases[] = {
      {L"..", false, false, true, SFileChoice::kParent, L""},
      {L"Maps", false, false, true, SFileChoice::kShowFolder, L"\\Data\\Maps"},
      {L"Maps", true, false, true, SFileChoice::kShowFolder, L"\\Data\\Maps"},
      {L"Maps", true, false, false, SFileChoice::kEnd, L"\\Data\\Maps"},
      {L"Alps.cup", false, false, true, SFileChoice::kEnd, L"\\Data\\Alps.cup"},
      {L"Alps.cup", true, false, true, SFileChoice::kEnd, L"\\Data"},
      {L"missing.cup", false, false, false, SFileChoice::kRefused, L""},
      {L"log", false, true, false, SFileChoice::kEnd, L"\\Data\\log.txt"},
      {L"log.csv", false, true, false, SFileChoice::kEnd, L"\\Data\\log.csv"},
      {L"Alps.cup", false, true, true, SFileChoice::kKeep, L"\\Data\\Alps.cup"},
      {L"\\Data\\Maps\\Alps.vtm", false, false, false, SFileChoice::kEnd, L"\\Data\\Maps\\Alps.vtm"},
  };
  for (const Case& c : cases) {
    // The extension is added only to a name that has none: log becomes log.txt, log.csv stays. A
    // file tapped in folder mode gives the folder it lies in.
    const SFileChoice choice = ChooseFile(L"\\Data", c.candidate, c.folderMode, c.saveMode, L"txt", c.byTap);
    EXPECT_EQ(choice.kind, c.kind) << WideToUtf8(c.candidate) << " folder " << c.folderMode << " save " << c.saveMode;
    // The path is compared only for accepted choices, since a refused one has no result to use.
    if (c.kind != SFileChoice::kRefused) EXPECT_EQ(choice.path, c.path) << WideToUtf8(c.candidate);
  }
}

TEST_F(FileOpen, ATapOnAFolderOpensItAndATapOnAFileReturnsIt) {
  std::vector<std::wstring> first, inside;
  std::wstring shownFolder;
  // The steps write to locals by reference. That is sound because Run returns only after the
  // dialog has closed, and the checks come after it.
  const std::wstring chosen = Run(L"\\Data\\Alps.cup", false, false, [&] {
    first = Rows();
    TapRow(L" [Maps]");
    shownFolder = CTestDriver::GetText(kFileOpenFolderId);
    // Entry 2 is All Files. The first entry lists only *.cup, so Alps.vtm would have no row to
    // tap.
    CTestDriver::SelectItem(kFileOpenFilterId, 2);
    inside = Rows();
    TapRow(L"Alps.vtm");
  });
  EXPECT_EQ(first, (std::vector<std::wstring>{L" [..]", L" [Maps]", L"Alps.cup"}))
      << "folders first, only the filter's files, no hidden names";
  EXPECT_EQ(shownFolder, L"\\Data\\Maps");
  EXPECT_EQ(inside, (std::vector<std::wstring>{L" [..]", L"Alps.vtm"}));
  EXPECT_EQ(chosen, L"\\Data\\Maps\\Alps.vtm") << "a tap outside save mode ends the dialog";
}

// In the first run the tap itself ends the dialog with the file's folder. In the second a tap on a
// folder only opens it, and OK is needed to return it.
TEST_F(FileOpen, FolderModeReturnsTheFolderOfATappedFile) {
  EXPECT_EQ(Run(L"\\Data\\Maps", true, false, [] { TapRow(L"Alps.vtm"); }, L"All|*.*||"), L"\\Data\\Maps");
  EXPECT_EQ(Run(L"\\Data", true, false,
                [] {
                  TapRow(L" [Maps]");
                  CTestDriver::Command(IDOK);
                }),
            L"\\Data\\Maps");
}

TEST_F(FileOpen, SaveModeKeepsATappedFileAndAddsTheExtensionOnOk) {
  std::wstring caption, afterTap;
  const std::wstring chosen = Run(L"\\Data\\TERMLOG.TXT", false, true, [&] {
    caption = GetWindowText(CTestDriver::ActiveDialog());
    // The second filter entry, *.txt, must be chosen first, or notes.txt would not be listed.
    CTestDriver::SelectItem(kFileOpenFilterId, 1);
    TapRow(L"notes.txt");
    afterTap = CTestDriver::GetText(kFileOpenNameId);
    // This leaves only the step function when it fails; the checks after Run are still made.
    ASSERT_NE(CTestDriver::ActiveDialog(), nullptr) << "a tap in save mode does not end it";
    // The typed name replaces the tapped one and has no extension, so OK returns it with txt
    // added.
    CTestDriver::SetText(kFileOpenNameId, L"vario");
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(caption, L"Save File");
  EXPECT_EQ(afterTap, L"notes.txt");
  EXPECT_EQ(chosen, L"\\Data\\vario.txt");
  EXPECT_EQ(Run(L"\\Data", false, false,
                [] {
                  CTestDriver::SetText(kFileOpenNameId, L"missing.cup");
                  CTestDriver::Command(IDOK);
                }),
            L"")
      << "a missing file is refused outside save mode: the dialog stays until Cancel";
}

TEST_F(FileOpen, TheFontButtonsAndColumnWidthsAreKept) {
  // Zero means that no size is set, so the dialog has to supply one on opening.
  g_settings->fileHeight = 0;
  g_settings->dialogs.fileWidth.clear();
  int32_t defaultPoints = 0, larger = 0, smaller = 0;
  Run(L"\\Data", false, false, [&] {
    // Read inside the dialog, because opening it is what stores the size. Each click then moves it
    // by one point: two up, one down.
    defaultPoints = g_settings->fileHeight;
    CTestDriver::Click(kFileOpenLargerId);
    CTestDriver::Click(kFileOpenLargerId);
    larger = g_settings->fileHeight;
    CTestDriver::Click(kFileOpenSmallerId);
    smaller = g_settings->fileHeight;
    CTestDriver::Click(kFileOpenDefaultFontId);
  });
  EXPECT_GT(defaultPoints, 0) << "the list's own size is taken when none is set";
  EXPECT_EQ(larger, defaultPoints + 2);
  EXPECT_EQ(smaller, defaultPoints + 1);
  // The default button was the last click, so the first size must be back, and it must survive the
  // closing of the dialog.
  EXPECT_EQ(g_settings->fileHeight, defaultPoints);
  // Three column widths of four bytes each make the 12.
  EXPECT_EQ(g_settings->dialogs.fileWidth.size(), 12u) << "three widths when it closes";
}

TEST(TerminalLog, TheSystemDescriptionNamesTheProgramAndTheLogStart) {
  // 2026-12-15 09:30:05 local, one hour ahead of UTC.
  const double local = 46371.0 + (9 * 3600 + 30 * 60 + 5) / 86400.0;
  // The second argument is the same moment in UTC, 1/24 of a day earlier; the difference is
  // printed as the time zone 1.00.
  const std::wstring text = TerminalSystemDescription(local, local - 1.0 / 24);
  // Position 0 means that the text starts with this label; what follows on that line is not
  // compared.
  EXPECT_EQ(text.rfind(L"Binary date: ", 0), 0u);
  EXPECT_NE(text.find(L"\r\nSubversion: \r\nLog start (y-m-d h:n:s): 2026-12-15 09:30:05\r\nTime zone: 1.00\r\n"),
            std::wstring::npos)
      << WideToUtf8(text);
  EXPECT_NE(text.find(L"\r\nAYG shell: 0\r\n"), std::wstring::npos);
}

TEST_F(FileOpen, ThePictureAtThreeSizes) {
  struct Screen {
    int width, height, dpi;
  } const screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  for (const Screen& s : screens) {
    // The screen is set before Run, so the dialog is laid out for this size from the start.
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    Run(L"\\Data\\Alps.cup", false, false, [&] {
      // Everything is painted first, as the checks below read pixels from the screen surface.
      PaintAllNow();
      const auto off = mvtest::WindowsOffScreen(CTestDriver::ActiveDialog());
      EXPECT_TRUE(off.empty()) << size << ": " << (off.empty() ? "" : off.front());
      // The chosen file's row is selected: the highlight behind its name.
      const HWND list = CTestDriver::Control(kFileOpenListId);
      RECT row{};
      // Row 2 is Alps.cup, after the parent row and the Maps folder.
      SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
      // A point near the right edge and just below the top lies clear of the short name, so it
      // shows the row's background.
      POINT at{row.right - 3, row.top + 2};
      ClientToScreen(list, &at);
      EXPECT_EQ(GetScreenSurface()->GetPixel(at.x, at.y), GetSysColor(COLOR_HIGHLIGHT)) << size;
      RECT button{};
      GetWindowRect(CTestDriver::Control(kFileOpenLargerId), &button);
      // Three pixels in from the corner is past the button's border but not yet on its label.
      EXPECT_EQ(GetScreenSurface()->GetPixel(button.left + 3, button.top + 3), GetSysColor(COLOR_BTNFACE)) << size;
    });
  }
}

}  // namespace
