/*
 * Writes settings to an XML profile archive, saves it, opens the file with a second archive and
 * compares what comes back. Values are addressed by section and key, either in one call or by
 * making an element current with CreateElement or OpenElement, working on its attributes and
 * closing it with EndElement. Some tests also look at the file text, because spelling and
 * attribute order are part of the format. Others read missing keys, damaged files or closed
 * archives, where readers must give defaults or leave their outputs alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/style/FontDesc.h"
#include "core/style/PenBrush.h"
#include "core/settings/XmlProfileArchive.h"
#include "tests/support/temp_device_root.h"

namespace {

// The device path and the host path below name the same file, once as the archive sees it and once
// relative to the temporary root.
const wchar_t kPath[] = L"\\My Documents\\test.xml";
const std::string kHostPath = "My Documents/test.xml";

// Keeps a writing and a reading archive, so that values cannot come back from the memory of the
// writer. The writer is ready after SetUp; the reader stays closed until SaveAndReopen or a test
// opens it.
class ProfileArchive : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    // The base class must run first, since the host file and the archive path depend on its
    // temporary root.
    TempDeviceRoot::SetUp();
    MakeHostFile("My Documents/.keep", "");
    ASSERT_TRUE(m_out.Create(L"CONFIG"));
  }
  // Saves what was written and opens it again in the reading archive.
  void SaveAndReopen() {
    ASSERT_TRUE(m_out.Save(kPath));
    ASSERT_TRUE(m_in.Open(kPath));
  }
  std::string File() const { return ReadHostFile(kHostPath); }

  CXmlProfileArchive m_out;
  CXmlProfileArchive m_in;
};

TEST_F(ProfileArchive, SimpleValuesRoundTripThroughTheFile) {
  // Starts with a zero byte, so the length has to come from the size argument and not from a
  // terminator.
  const uint8_t bytes[] = {0, 1, 0xFB, 0xFF, 0x3F, 0x7E};
  m_out.SetBool(L"Sys", L"On", true);
  m_out.SetBool(L"Sys", L"Off", false);
  m_out.SetInt(L"Sys", L"Count", -123456);
  // Contains a letter outside ASCII and characters that XML must escape.
  m_out.SetString(L"Sys", L"Name", L"Gr\u00fcn & <b>");
  m_out.SetString(L"Sys", L"Empty", L"");
  m_out.SetDouble(L"Sys", L"Mc", 1.2345678901234);
  // Angles are passed in radians and stored in degrees, so pi appears in the file as 180.
  m_out.SetAngle(L"Sys", L"Angle", 3.141592653589793);
  // The value -16384 is a marker and skips the conversion to degrees; converted, it would be about
  // -938734. The next call shows that a value within a small tolerance is taken as the marker too
  // and reads back as exactly -16384.
  m_out.SetAngle(L"Sys", L"NoAngle", -16384.0);
  m_out.SetAngle(L"Sys", L"NearlyNoAngle", -16384.0005);
  m_out.SetBinary(L"Sys", L"Blob", bytes, sizeof bytes);
  SaveAndReopen();

  std::string file = File();
  // The test sets no version; the archive puts it in by itself.
  EXPECT_NE(file.find("<VERSION>9.45.001</VERSION>"), std::string::npos) << file;
  // Key names are written in capitals, and true is stored as -1.
  EXPECT_NE(file.find("<ON>-1</ON>"), std::string::npos);
  EXPECT_NE(file.find("<ANGLE>180</ANGLE>"), std::string::npos);
  EXPECT_NE(file.find("<NOANGLE>-16384</NOANGLE>"), std::string::npos);
  EXPECT_NE(file.find("dt:dt=\"bin.base64\""), std::string::npos);

  std::wstring text;
  EXPECT_EQ(m_in.GetString(text, L"Version", L"version", L""), L"9.45.001");
  // Section and key are found whatever their case.
  EXPECT_TRUE(m_in.GetBool(L"SYS", L"on", false));
  EXPECT_FALSE(m_in.GetBool(L"Sys", L"Off", true));
  EXPECT_EQ(m_in.GetInt(L"Sys", L"Count", 0), -123456);
  EXPECT_EQ(m_in.GetString(text, L"Sys", L"Name", L""), L"Gr\u00fcn & <b>");
  EXPECT_EQ(m_in.GetString(text, L"Sys", L"Empty", L"def"), L"def") << "a key without text reads as absent";
  EXPECT_EQ(m_in.GetDouble(L"Sys", L"Mc", 0), 1.2345678901234);
  EXPECT_NEAR(m_in.GetAngle(L"Sys", L"Angle", 0), 3.141592653589793, 1e-15);
  EXPECT_EQ(m_in.GetAngle(L"Sys", L"NoAngle", 0), -16384.0);
  EXPECT_EQ(m_in.GetAngle(L"Sys", L"NearlyNoAngle", 0), -16384.0);
  // Defaults for angles are in radians like the results, and the marker given as a default comes
  // back unchanged.
  EXPECT_NEAR(m_in.GetAngle(L"Sys", L"Missing", 0.5), 0.5, 1e-15);
  EXPECT_EQ(m_in.GetAngle(L"Sys", L"Missing", -16384.0), -16384.0);
  std::vector<uint8_t> blob;
  ASSERT_TRUE(m_in.GetBinary(L"Sys", L"Blob", blob));
  EXPECT_EQ(blob, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
  EXPECT_FALSE(m_in.GetBinary(L"Sys", L"Missing", blob));
  EXPECT_EQ(m_in.GetInt(L"Sys", L"Name", 77), 77) << "text that is no number gives the default";
}

TEST_F(ProfileArchive, FontsRoundTripAndEmptyFaceIsNotRead) {
  CFontDesc font;
  plat::LOGFONTW lf = {};
  lf.lfHeight = -17;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfUnderline = 0;
  lf.lfCharSet = 238;
  lf.lfPitchAndFamily = 34;
  std::wstring face = L"Face name longer than thirty-one characters";
  // Copies 31 characters without a terminator; the zeroed structure supplies it in the last place
  // of the face name.
  face.copy(lf.lfFaceName, 31);
  font.SetLogFont(&lf);
  font.SetColor(0x00123456);
  font.SetOutline(true);
  m_out.SetFont(L"Fonts", L"Map", font);

  // An element with a height but no text, that is, no face name. The height 99 would show up below
  // if the reader took attributes before checking the face.
  m_out.CreateElement(L"Fonts", L"Blank", nullptr, L"");
  m_out.SetAttrInt(L"hgt", 99);
  m_out.EndElement();
  SaveAndReopen();

  CFontDesc read;
  m_in.GetFont(L"Fonts", L"Map", read);
  plat::LOGFONTW got;
  read.GetLogFont(&got);
  EXPECT_EQ(std::wstring(got.lfFaceName), face.substr(0, 31));
  EXPECT_EQ(got.lfHeight, -17);
  EXPECT_EQ(got.lfWeight, 700);
  EXPECT_EQ(got.lfItalic, 1);
  EXPECT_EQ(got.lfUnderline, 0);
  EXPECT_EQ(got.lfCharSet, 238);
  EXPECT_EQ(got.lfPitchAndFamily, 34);
  EXPECT_EQ(read.GetColor(), 0x00123456u);
  EXPECT_TRUE(read.GetOutline());

  // Compared with its own earlier state, so the check does not depend on what a default font
  // contains.
  CFontDesc untouched;
  plat::LOGFONTW before;
  untouched.GetLogFont(&before);
  m_in.GetFont(L"Fonts", L"Blank", untouched);
  m_in.GetFont(L"Fonts", L"Missing", untouched);
  untouched.GetLogFont(&got);
  EXPECT_EQ(got.lfHeight, before.lfHeight);
  EXPECT_EQ(std::wstring(got.lfFaceName), std::wstring(before.lfFaceName));
}

TEST_F(ProfileArchive, StylesAndZoomRangesRoundTrip) {
  CPenBrush style;
  style.SetPenWidth(3);
  style.SetPenColor(0x000000FF);
  style.SetBrushColor(0x00FF8000);
  style.SetFillStyle(7);
  m_out.SetPenBrush(L"Map", L"Area", style);
  m_out.SetZoomStyle(L"Map", L"Zoomed", 2.5, style);
  m_out.SetZoomRange(L"Map", L"Range", 12.75, 0.125, style);
  // Has a fill style but neither pen nor brush color, to show how the two flags are set for a
  // partly filled element.
  m_out.CreateElement(L"Map", L"FillOnly", nullptr, L"Fill");
  m_out.SetAttrInt(L"FillStyle", 4);
  m_out.EndElement();
  SaveAndReopen();
  // Pins down the attribute order and the decimal form of colors: 0x00FF8000 is 16744448.
  EXPECT_NE(File().find("<RANGE insetZoom=\"0.125\" zoom=\"12.75\" PenWX=\"3\" PenColor=\"255\" BrushColor=\"16744448\" "
                        "FillStyle=\"7\">ZoomColor</RANGE>"),
            std::string::npos)
      << File();

  // A -1 in the table means that the attribute is absent, because the outputs start at -1 and must
  // stay so. One reader thus handles plain styles, styles with a zoom and full ranges.
  struct Case {
    const wchar_t* key;
    double zoom;
    double inset;
  } cases[] = {{L"Area", -1, -1}, {L"Zoomed", 2.5, -1}, {L"Range", 12.75, 0.125}};
  for (const Case& c : cases) {
    CPenBrush read;
    bool pen = false, fill = false;
    double zoom = -1, inset = -1;
    // The flags report what was missing, not what was read: false for a complete style, true where
    // the pen or the fill has to come from elsewhere.
    m_in.GetZoomRange(L"Map", c.key, zoom, inset, read, pen, fill);
    EXPECT_FALSE(pen) << c.key;
    EXPECT_FALSE(fill) << c.key;
    EXPECT_EQ(zoom, c.zoom) << c.key;
    EXPECT_EQ(inset, c.inset) << c.key;
    EXPECT_EQ(read.GetPenWidth(), 3);
    EXPECT_EQ(read.GetPenColor(), 0x000000FFu);
    EXPECT_EQ(read.GetBrushColor(), 0x00FF8000u);
    EXPECT_EQ(read.GetFillStyle(), 7);
  }
  CPenBrush read;
  bool pen = false, fill = false;
  // Starts at a value that is not in the file, so 2.5 must have been read.
  double zoom = 9;
  m_in.GetZoomStyle(L"Map", L"Zoomed", zoom, read, pen, fill);
  EXPECT_EQ(zoom, 2.5);

  CPenBrush partial;
  m_in.GetPenBrush(L"Map", L"FillOnly", partial, pen, fill);
  EXPECT_TRUE(pen) << "only the fill style was there";
  EXPECT_FALSE(fill);
  EXPECT_EQ(partial.GetFillStyle(), 4);
  // Without the element both flags are true; the fill flag was false after the previous call, so
  // it must have been set here.
  m_in.GetPenBrush(L"Map", L"Missing", partial, pen, fill);
  EXPECT_TRUE(pen);
  EXPECT_TRUE(fill);
}

TEST_F(ProfileArchive, LabelsRectanglesAndElementAttributesRoundTrip) {
  m_out.SetLabels(L"Wp", L"Labels", 7.5, 12, 3, -4, 1, 0, 1);
  m_out.SetRect(L"Dlg", L"Pos", plat::RECT{-10, 20, 300, 400});
  // The element text is the last argument, as the reading below confirms; the third one does not
  // appear in it.
  m_out.CreateElement(L"Glider", L"Polar", L"ignored", L"LS-4");
  m_out.SetAttrBool(L"Flap", true);
  m_out.SetAttrDouble(L"Mass", 361.5);
  m_out.SetAttrString(L"Reg", L"D-1234");
  // The rectangle is written without a name and must be read without one as well.
  m_out.SetAttrRect(nullptr, plat::RECT{1, 2, 3, 4});
  m_out.EndElement();
  EXPECT_FALSE(m_out.SetAttrInt(L"After", 1)) << "no current element after EndElement";
  SaveAndReopen();
  EXPECT_NE(File().find("Col1=\"1\" Col2=\"0\" SingleLine=\"1\">WpSettings<"), std::string::npos) << File();

  double zoom = 0;
  int32_t len = 0, l1 = 0, l2 = 0;
  // 9 is neither 0 nor 1, so an output that was not written would be noticed.
  uint8_t c1 = 9, c2 = 9, single = 9;
  m_in.GetLabels(L"Wp", L"Labels", zoom, len, l1, l2, c1, c2, single);
  EXPECT_EQ(zoom, 7.5);
  EXPECT_EQ(len, 12);
  EXPECT_EQ(l1, 3);
  EXPECT_EQ(l2, -4);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(single, 1);
  m_in.GetLabels(L"Wp", L"Missing", zoom, len, l1, l2, c1, c2, single);
  EXPECT_EQ(len, 12) << "outputs stay without the key";

  plat::RECT rect;
  EXPECT_EQ(m_in.GetRect(rect, L"Dlg", L"Pos", plat::RECT{}), (plat::RECT{-10, 20, 300, 400}));
  EXPECT_EQ(m_in.GetRect(rect, L"Dlg", L"Missing", plat::RECT{5, 6, 7, 8}), (plat::RECT{5, 6, 7, 8}));

  std::wstring text;
  // Returns the text and makes the element current; the attribute readers work on it until
  // EndElement, after which they give their defaults.
  EXPECT_EQ(m_in.OpenElement(text, L"Glider", L"Polar", nullptr, L""), L"LS-4");
  EXPECT_TRUE(m_in.GetAttrBool(L"Flap", false));
  EXPECT_EQ(m_in.GetAttrDouble(L"Mass", 0), 361.5);
  EXPECT_EQ(m_in.GetAttrString(text, L"Reg", L""), L"D-1234");
  EXPECT_EQ(m_in.GetAttrInt(L"Missing", 42), 42);
  EXPECT_EQ(m_in.GetAttrRect(rect, nullptr, plat::RECT{}), (plat::RECT{1, 2, 3, 4}));
  m_in.EndElement();
  EXPECT_EQ(m_in.GetAttrDouble(L"Mass", -1), -1);
  EXPECT_EQ(m_in.OpenElement(text, L"Glider", L"None", nullptr, L"dflt"), L"dflt");
  EXPECT_FALSE(m_in.GetAttrBool(L"Flap", false)) << "no current element for a missing key";
}

TEST_F(ProfileArchive, PolarReadsWithItsDefaults) {
  // Sets three attributes and leaves the others out, so the record read later mixes stored values
  // with defaults.
  m_out.CreateElement(L"Glider", L"Polar", nullptr, L"A very long polar name");
  m_out.SetAttrDouble(L"a", 0.0015);
  m_out.SetAttrDouble(L"vstall", 18.5);
  m_out.SetAttrInt(L"flags", 3);
  m_out.EndElement();
  SaveAndReopen();

  ProfilePolarRecord polar;
  // A missing key fills the record with a complete default polar, name included, instead of
  // leaving it alone.
  m_in.GetPolar(L"Glider", L"Missing", polar);
  EXPECT_EQ(std::wstring(polar.name), L"NOPOLAR");
  EXPECT_EQ(polar.a, 0.00251424);
  EXPECT_EQ(polar.b, -0.1044);
  EXPECT_EQ(polar.c, 1.69);
  EXPECT_EQ(polar.vstall, 20);
  EXPECT_EQ(polar.loadmin, 30);
  EXPECT_EQ(polar.flags, 128);

  m_in.GetPolar(L"Glider", L"Polar", polar);
  // The name is cut to its first 13 characters to fit the record.
  EXPECT_EQ(std::wstring(polar.name), L"A very long p");
  EXPECT_EQ(polar.a, 0.0015);
  EXPECT_EQ(polar.b, -0.1044);
  EXPECT_EQ(polar.vstall, 18.5);
  EXPECT_EQ(polar.flags, 3);
}

TEST_F(ProfileArchive, ItemListsStopAtTheFirstGap) {
  ProfileItemEntry items[5];
  items[0] = {5, 101, L"first", 1.5};
  items[1] = {6, 0, L"second", 2.0};
  items[2] = {7, 0, L"", 0.25};
  items[3] = {8, 0, L"fourth", 4.0};
  // An index of -1 ends the array, so the writer needs no count.
  items[4] = {-1, 0, L"", 0};
  // With true as the last argument the text of an item without a resource id is dropped, so
  // "second" comes back empty while "first", with id 101, is kept.
  m_out.SetItemList(L"List", items, true);
  // Keys are numbered from 0, so this removes the third item. The fourth is still stored, but the
  // reader stops at the gap and counts 2.
  m_out.DeleteEntry(L"List", L"Item2");
  SaveAndReopen();

  std::vector<ProfileItemEntry> read;
  int count = -1;
  EXPECT_TRUE(m_in.GetItemList(L"List", read, count));
  ASSERT_EQ(count, 2);
  // The vector holds one entry more than the count, the closing one with index -1; a list that is
  // not found consists of that entry alone.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].index, 5);
  EXPECT_EQ(read[0].resId, 101);
  EXPECT_EQ(read[0].text, L"first");
  EXPECT_EQ(read[0].factor, 1.5);
  EXPECT_EQ(read[1].index, 6);
  EXPECT_EQ(read[1].text, L"") << "blanked: no resource id";
  EXPECT_EQ(read[2].index, -1);
  EXPECT_EQ(read[2].factor, 0);

  EXPECT_FALSE(m_in.GetItemList(L"Nothing", read, count));
  EXPECT_EQ(count, 0);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].index, -1);
}

TEST_F(ProfileArchive, ItemsWithEmptyTextDoNotEndTheList) {
  // Empty as written, and blanked for want of a resource id.
  ProfileItemEntry items[] = {{1, 7, L"a", 0}, {2, 0, L"", 0}, {3, 0, L"blanked", 0}, {4, 8, L"d", 0.5},
                              {-1, 0, L"", 0}};
  m_out.SetItemList(L"List", items, true);
  SaveAndReopen();
  std::vector<ProfileItemEntry> read;
  int count = 0;
  ASSERT_TRUE(m_in.GetItemList(L"List", read, count));
  // The end of a list is a missing key, not an empty text, although GetString treats a key without
  // text as absent.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(read[1].text, L"");
  EXPECT_EQ(read[2].text, L"");
  EXPECT_EQ(read[2].index, 3);
  EXPECT_EQ(read[3].text, L"d");
  EXPECT_EQ(read[3].factor, 0.5);
}

TEST_F(ProfileArchive, ItemListUpdatesInPlaceAndLeavesLaterItems) {
  ProfileItemEntry three[] = {{1, 0, L"a", 0}, {2, 0, L"b", 0}, {3, 0, L"c", 0}, {-1, 0, L"", 0}};
  ProfileItemEntry one[] = {{9, 0, L"z", 0}, {-1, 0, L"", 0}};
  m_out.SetItemList(L"List", three, false);
  // Writing a shorter list replaces the first item and does not shorten the stored list, so the
  // count below is still 3. The false keeps texts although the items have no resource id.
  m_out.SetItemList(L"List", one, false);
  std::vector<ProfileItemEntry> read;
  int count = 0;
  // Reads from the writing archive, which gives its own values back without a save.
  m_out.GetItemList(L"List", read, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(read[0].index, 9);
  EXPECT_EQ(read[0].text, L"z");
  EXPECT_EQ(read[2].text, L"c");
}

TEST_F(ProfileArchive, RewritingAKeyMovesItToTheEndOfItsSection) {
  m_out.SetInt(L"Sec", L"A", 1);
  m_out.SetInt(L"Sec", L"B", 2);
  // The old A is replaced by a new entry behind B, so the order in the file follows the last
  // write.
  m_out.SetInt(L"Sec", L"A", 3);
  m_out.SetInt(L"Other", L"C", 4);
  // A null key removes the whole section; the next SetInt creates it anew without C.
  m_out.DeleteEntry(L"Other", nullptr);
  m_out.SetInt(L"Other", L"D", 5);
  SaveAndReopen();
  std::string file = File();
  size_t b = file.find("<B>2</B>");
  size_t a = file.find("<A>3</A>");
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(b, a);
  EXPECT_EQ(file.find("<C>"), std::string::npos);
  EXPECT_EQ(m_in.GetInt(L"Other", L"D", 0), 5);
  EXPECT_EQ(m_in.GetInt(L"sec", L"a", 0), 3);
}

TEST_F(ProfileArchive, ClosedOrFailedArchiveGivesDefaults) {
  // The elements are not closed, so parsing fails and the archive must stay as if it had never
  // been opened.
  MakeHostFile("My Documents/broken.xml", "<CONFIG><SYS>");
  EXPECT_FALSE(m_in.Open(L"\\My Documents\\broken.xml"));
  EXPECT_FALSE(m_in.Open(L"\\My Documents\\missing.xml"));
  std::wstring text;
  // After a failed open the readers give their defaults, while setting and saving report failure.
  EXPECT_EQ(m_in.GetInt(L"Sys", L"Count", 7), 7);
  EXPECT_EQ(m_in.GetString(text, L"Sys", L"Name", L"d"), L"d");
  EXPECT_FALSE(m_in.SetInt(L"Sys", L"Count", 1));
  EXPECT_FALSE(m_in.Save(kPath));
  std::vector<ProfileItemEntry> items;
  // Starts at 5, so the 0 expected below must have been written by the failed call.
  int count = 5;
  EXPECT_FALSE(m_in.GetItemList(L"List", items, count));
  EXPECT_EQ(count, 0);

  m_out.SetInt(L"Sys", L"Count", 1);
  // Closing drops the values that were not saved, so the count reads as its default.
  m_out.Close();
  EXPECT_EQ(m_out.GetInt(L"Sys", L"Count", 9), 9);
  EXPECT_FALSE(m_out.CreateElement(L"Sys", L"E", nullptr, L"x"));
}

}  // namespace
