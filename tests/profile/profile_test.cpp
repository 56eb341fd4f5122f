// The profile file: exact text, the List element, round trips, foreign
// encodings, damaged and hostile files.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/core/app_data.h"
#include "app/core/item_list.h"
#include "app/core/decimal.h"
#include "app/core/profile.h"
#include "app/xml/xml_document.h"
#include "platform/core/allocator.h"
#include "platform/core/codepage.h"
#include "tests/profile/profile_test_util.h"
#include "tests/platform/scratch_folder.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

namespace fs = std::filesystem;
using profile_test::ContentList;
using profile_test::Fill108;
using profile_test::ListText;
using profile_test::ProfileText;

// Compares every setting and the item texts, then recurses into the children with a path such as
// "combo/2/0" in messages. The ASSERTs leave this comparison once the sizes differ, before any
// index runs past the end.
void ExpectSameList(const CItemList& a, const CItemList& b, const std::string& where) {
  EXPECT_EQ(a.m_nSizeOfView, b.m_nSizeOfView) << where;
  EXPECT_EQ(a.m_nViewStartAt, b.m_nViewStartAt) << where;
  EXPECT_EQ(a.m_nCursorPos, b.m_nCursorPos) << where;
  EXPECT_EQ(a.m_nCycles, b.m_nCycles) << where;
  EXPECT_EQ(a.m_bIsAutoInterval, b.m_bIsAutoInterval) << where;
  EXPECT_EQ(a.m_nDelay, b.m_nDelay) << where;
  EXPECT_EQ(a.m_nPlayMode, b.m_nPlayMode) << where;
  ASSERT_EQ(a.m_items, b.m_items) << where;
  ASSERT_EQ(a.m_children.size(), b.m_children.size()) << where;
  for (std::size_t i = 0; i < a.m_children.size(); ++i)
    ExpectSameList(a.m_children[i], b.m_children[i], where + "/" + std::to_string(i));
}

// The profile part of two configurations is the same.
void ExpectSameProfile(const CAppData& a, const CAppData& b) {
  // Covers the three libraries, the light colours, the modes, the codes and every slot's list;
  // press counts are left out and checked separately where a test needs them.
  ExpectSameList(a.m_listPredefinedCombo, b.m_listPredefinedCombo, "combo");
  ExpectSameList(a.m_listPredefinedMacro, b.m_listPredefinedMacro, "macro");
  ExpectSameList(a.m_listPredefinedEmu, b.m_listPredefinedEmu, "emu");
  EXPECT_EQ(a.m_lightArea, b.m_lightArea);
  EXPECT_EQ(a.m_nMode, b.m_nMode);
  EXPECT_EQ(a.m_nHWCode, b.m_nHWCode);
  for (int s = 0; s < KEY_SLOT_COUNT; ++s)
    ExpectSameList(a.m_listComboKey[static_cast<std::size_t>(s)], b.m_listComboKey[static_cast<std::size_t>(s)],
                   "slot " + std::to_string(s));
}

// A 108-key profile with a macro of this many events on every key's Fn
// layer: 10 make a plain profile of a few hundred KB, 400 one of some 12 MB.
bool SaveMacroProfile(const std::u16string& path, int events) {
  // Fill108 with 3 and then the same macro on every key's Fn slot, so the file grows with events
  // times the number of keys.
  CAppData d;
  Fill108(d, 3);
  const CItemList macro = profile_test::Macro(events, 20);
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    const auto fn = static_cast<std::size_t>(KeySlot(k, LAYER_FN));
    d.m_nMode[fn] = KEYMODE_MACRO;
    d.m_listComboKey[fn] = macro;
  }
  return d.SaveProfile(path);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
long long ResidentBytes() {
  long long size = 0, pages = 0;
  // statm lists the total size first and the resident pages second; only the second, multiplied by
  // the page size, is used.
  std::ifstream("/proc/self/statm") >> size >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

// Resident memory beyond the heap's blocks in use: it grows by the free
// memory left resident, the rest of it hardly moving between loads.
long long ResidentBeyondInUse() {
  // uordblks counts bytes in ordinary blocks in use and hblkhd bytes in mapped blocks; subtracting
  // both leaves the resident memory that holds no live allocation.
  const struct mallinfo2 heap = ::mallinfo2();
  return ResidentBytes() - static_cast<long long>(heap.uordblks + heap.hblkhd);
}
#endif

// This thread's minor faults, each one a page touched afresh.
long PageFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Parses the text and reads the first List found into a fresh list. The read's result is ignored,
// so a text without a List gives an empty list.
CItemList ReadList(const std::u16string& text) {
  CXmlDocument doc(text);
  CItemList list;
  list.ReadXml(doc);
  return list;
}

// A failed write fails the test but still returns whatever text the document holds.
std::u16string WrittenList(const CItemList& list) {
  CXmlDocument doc;
  EXPECT_TRUE(list.WriteXml(doc));
  return doc.m_strText;
}

// Self-closing when there is no inner text; for example, L(u"Cycles=\"4\"") gives <List
// Cycles="4"/>.
std::u16string L(const std::u16string& attributes, const std::u16string& inner = u"") {
  if (inner.empty()) return u"<List " + attributes + u"/>";
  return u"<List " + attributes + u">" + inner + u"</List>";
}

// Each test works in its own scratch folder, removed in TearDown with any error ignored.
class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    dir_ = scratch_.Path();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::u16string Path(const std::string& name) const {
    // Profile calls take UTF-16 paths, so the UTF-8 path under the folder is converted.
    return platform::Utf8ToWide((dir_ / name).string());
  }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Loads a file of this text (UTF-8) into a fresh configuration.
  std::unique_ptr<CAppData> LoadText(const std::u16string& text, bool expected = true) {
    WriteBytes("in.pro", platform::WideToUtf8(text));
    auto d = std::make_unique<CAppData>();
    // A caller passing false can check a refused load and still inspect the untouched
    // configuration that is returned.
    EXPECT_EQ(d->LoadProfile(Path("in.pro")), expected);
    return d;
  }
  testscratch::ScratchFolder scratch_{"korvane-profile"};
  fs::path dir_;
};

// ---------------------------------------------------------------------------
// The List element

TEST(ProfileList, WrittenFormExamples) {
  CItemList one;
  one.m_nSizeOfView = 6;
  // An index past the end adds the item at the end, here as ID 0, and every item is written with
  // its own child List inside its x element, even an empty one.
  one.SetItemText(200000, u"C");
  one.m_nViewStartAt = 0;
  one.m_nCursorPos = 0;
  // Attributes always come in this order, each tag is followed by CRLF, and a fresh list has
  // Cycles 1 and Delay 30.
  EXPECT_EQ(WrittenList(one),
            u"<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" PlayMode=\"0\">\r\n"
            u"<x ID=\"0\" t1=\"C\">\r\n"
            u"<List SizeOfView=\"6\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" PlayMode=\"0\"/>\r\n"
            u"</x>\r\n"
            u"</List>\r\n");

  EXPECT_EQ(WrittenList(CItemList()),
            u"<List SizeOfView=\"0\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" PlayMode=\"0\"/>\r\n");

  CItemList macro = ContentList(9, {u"A Down", u"<50 ms>"});
  macro.m_bIsAutoInterval = true;
  macro.m_nDelay = -7;
  const std::u16string text = WrittenList(macro);
  // Angle brackets in item text are escaped, and a negative Delay is written as it is.
  EXPECT_NE(text.find(u"<x ID=\"1\" t1=\"&lt;50 ms&gt;\">\r\n"), std::u16string::npos) << platform::WideToUtf8(text);
  EXPECT_NE(text.find(u"IsAutoInterval=\"1\" Delay=\"-7\""), std::u16string::npos);
  // The helper text used by the other tests must match the writer exactly.
  EXPECT_EQ(text, ListText(macro));
}

TEST(ProfileList, WriteAppendsAfterTheCurrentElementAndLeavesTheListCurrent) {
  CXmlDocument doc(u"<a>\r\n<b/>\r\n</a>\r\n");
  ASSERT_TRUE(doc.FindNextElement(u"a"));
  doc.EnterElement();
  ASSERT_TRUE(doc.FindNextElement(u"b"));
  // Written while b is current, the list lands after b inside a and becomes current itself, so the
  // next write produces a sibling after it.
  ASSERT_TRUE(ContentList(6, {u"k"}).WriteXml(doc));
  EXPECT_EQ(doc.GetElementName(doc.m_nCurrent), u"List");
  EXPECT_EQ(doc.GetElementName(doc.m_nParent), u"a");
  ASSERT_TRUE(CItemList().WriteXml(doc));  // a sibling after the first list
  EXPECT_EQ(doc.m_strText, u"<a>\r\n<b/>\r\n" + ListText(ContentList(6, {u"k"})) + ListText(CItemList()) + u"</a>\r\n");
}

TEST(ProfileList, RoundTripKeepsEverySettingTextAndChild) {
  CItemList lib;
  lib.m_nSizeOfView = 9;
  const std::u16string names[] = {u"a & b", u"<tag>", u"\"quoted\"", u"it's", u"&amp; literal",
                                  u"\uD55C\uAE00 \U0001F600", u"", u"tab\there"};
  // Each name is appended as a new item, covering markup characters, an entity-like text, a
  // surrogate pair, an empty name and a tab.
  for (const auto& n : names) lib.SetItemText(200000, n);
  CItemList content = profile_test::Macro(5, 40);
  content.m_nPlayMode = 1;
  content.m_nCycles = 0;
  content.m_nDelay = 65535;
  content.m_nViewStartAt = 3;
  content.m_nCursorPos = 8;
  // The content list with extreme values goes under the third of the eight names.
  lib.SetChild(2, content);
  lib.SetCursor(1);
  const CItemList back = ReadList(WrittenList(lib));
  ExpectSameList(back, lib, "lib");

  // States the list's own operations produce survive as well.
  CItemList empty;
  empty.m_nSizeOfView = 6;
  empty.SetCursor(0);  // view start -1
  ExpectSameList(ReadList(WrittenList(empty)), empty, "empty");
  CItemList zero = ContentList(0, {u"a", u"b"});  // view start 2, cursor -1
  ExpectSameList(ReadList(WrittenList(zero)), zero, "zero");
}

TEST(ProfileList, ItemsArePlacedByTheirIds) {
  const std::u16string a = u"SizeOfView=\"6\"";
  // IDs 2 and 0 make three items; the gap at ID 1 gets empty text and a child in constructor
  // state.
  const CItemList list = ReadList(
      L(a, u"<x ID=\"2\" t1=\"two\">" + L(a) + u"</x><x ID=\"0\" t1=\"zero\">" + L(u"SizeOfView=\"9\"") + u"</x>"));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.m_items[0], u"zero");
  EXPECT_EQ(list.m_items[1], u"");
  EXPECT_EQ(list.m_items[2], u"two");
  EXPECT_EQ(list.m_children[0].m_nSizeOfView, 9);
  EXPECT_EQ(list.m_children[1].m_nSizeOfView, 0);  // constructor state
  EXPECT_EQ(list.m_children[1].m_nCycles, 1);
  EXPECT_EQ(list.m_children[1].m_nDelay, 30);
  EXPECT_EQ(list.m_children[2].m_nSizeOfView, 6);

  // A repeated ID overwrites; negative IDs and an x without a List.
  const CItemList more = ReadList(L(a, u"<x ID=\"0\" t1=\"first\">" + L(u"SizeOfView=\"9\" Cycles=\"4\"", u"<x/>") +
                                       u"</x><x ID=\"-1\" t1=\"neg\"/><x ID=\"0\" t1=\"second\"/><x t1=\"no id\"/>"));
  ASSERT_EQ(more.GetCount(), 1);
  EXPECT_EQ(more.m_items[0], u"no id");  // a missing ID reads as 0
  EXPECT_EQ(more.m_children[0].m_nSizeOfView, 0);
  EXPECT_EQ(more.m_children[0].GetCount(), 0);
}

TEST(ProfileList, WithoutAListTheListIsClearedAndThePositionStays) {
  CXmlDocument doc(u"<r><a/><b/></r>");
  ASSERT_TRUE(doc.FindNextElement(u"r"));
  doc.EnterElement();
  ASSERT_TRUE(doc.FindNextElement(u"a"));
  const int before = doc.m_nCurrent;
  CItemList list = ContentList(6, {u"x", u"y"});
  list.m_nCycles = 5;
  // Finding no List still returns true: the list is emptied and its settings return to constructor
  // values except SizeOfView, which stays 6, and the document position does not move.
  EXPECT_TRUE(list.ReadXml(doc));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.m_nSizeOfView, 6);
  EXPECT_EQ(list.m_nCycles, 1);
  EXPECT_EQ(doc.m_nCurrent, before);

  // The search is forward only: a List before the current element is not found.
  CXmlDocument back(u"<r><List Cycles=\"4\"/><a/></r>");
  back.FindNextElement(u"r");
  back.EnterElement();
  back.FindNextElement(u"a");
  // The search starts at a and runs forward, so the earlier List with Cycles 4 is not seen and
  // Cycles stays 1.
  list.ReadXml(back);
  EXPECT_EQ(list.m_nCycles, 1);
}

TEST(ProfileList, ATagReadsAsItDoesAloneWhateverTagCameBefore) {
  // The second list of each case follows the first in one file; read there,
  // it must give what it gives read alone.
  const struct {
    const char* name;
    const char16_t* first;
    const char16_t* second;
  } cases[] = {
      {"identical", u"<List Delay=\"40\" Cycles=\"2\"/>", u"<List Delay=\"40\" Cycles=\"2\"/>"},
      {"one digit differs", u"<List Delay=\"40\" Cycles=\"2\"/>", u"<List Delay=\"41\" Cycles=\"2\"/>"},
      {"the first begins the second", u"<List Delay=\"40\"/>", u"<List Delay=\"40\" Cycles=\"2\"/>"},
      {"the second begins the first", u"<List Delay=\"40\" Cycles=\"2\"/>", u"<List Delay=\"40\"/>"},
      {"with children", u"<List Delay=\"40\"/>", u"<List Delay=\"40\"><x ID=\"0\" t1=\"a\"/></List>"},
      {"a reference", u"<List Delay=\"40\"/>", u"<List Delay=\"&#52;1\"/>"},
      {"another order", u"<List Delay=\"40\" Cycles=\"2\"/>", u"<List Cycles=\"3\" Delay=\"40\"/>"},
      {"another case", u"<List Delay=\"40\"/>", u"<List delay=\"40\"/>"},
      {"a closing bracket in a value", u"<List Delay=\"4>0\" Cycles=\"2\"/>", u"<List Delay=\"4>0\" Cycles=\"3\"/>"},
  };
  for (const auto& c : cases) {
    // Both tags are read as children of one list and each is compared with the same tag read
    // alone.
    const CItemList both = ReadList(std::u16string(u"<List><x ID=\"0\" t1=\"a\">") + c.first +
                                    u"</x><x ID=\"1\" t1=\"b\">" + c.second + u"</x></List>");
    ASSERT_EQ(both.GetCount(), 2) << c.name;
    ExpectSameList(both.m_children[0], ReadList(c.first), std::string(c.name) + ", first");
    ExpectSameList(both.m_children[1], ReadList(c.second), std::string(c.name) + ", second");
  }
}

TEST(ProfileList, NumbersReadAsTheCLibraryReadsThem) {
  struct Case {
    const char16_t* text;
    int value;
  } const cases[] = {{u"12", 12}, {u"  -3", -3}, {u"+7x", 7}, {u"4 5", 4}, {u"", 0}, {u"abc", 0},
                     {u"\t\r\n 9", 9}, {u"99999999999999999999", INT_MAX}, {u"-99999999999", INT_MIN},
                     {u"2147483647", INT_MAX}, {u"-2147483648", INT_MIN}, {u"- 1", 0}};
  for (const Case& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.value) << platform::WideToUtf8(c.text);

  // "0x20" stops at the x and gives 0; IsAutoInterval -2 is nonzero and reads as true.
  const CItemList list = ReadList(u"<List SizeOfView=\" 6\" Cycles=\"3 times\" Delay=\"0x20\" IsAutoInterval=\"-2\"/>");
  EXPECT_EQ(list.m_nSizeOfView, 6);
  EXPECT_EQ(list.m_nCycles, 3);
  EXPECT_EQ(list.m_nDelay, 0);
  EXPECT_TRUE(list.m_bIsAutoInterval);
  EXPECT_EQ(list.m_nPlayMode, 0);  // missing
}

TEST(ProfileList, SettingsAreBroughtIntoWhatTheScreensShow) {
  struct Case {
    const char16_t* attributes;
    int items;
    int view, start, cursor, cycles, delay, play;
  } const cases[] = {
      {u"SizeOfView=\"6\" ViewStartAt=\"1\" CursorPos=\"2\" Cycles=\"255\" Delay=\"65535\" PlayMode=\"2\"", 3, 6, 1, 2, 255, 65535, 2},
      {u"SizeOfView=\"100\" ViewStartAt=\"50\" CursorPos=\"50\" Cycles=\"256\" Delay=\"70000\" PlayMode=\"3\"", 3, 9, 3, 8, 255, 65535, 2},
      {u"SizeOfView=\"-4\" ViewStartAt=\"-9\" CursorPos=\"-9\" Cycles=\"-1\" Delay=\"-1\" PlayMode=\"-1\"", 0, 0, -1, -1, 0, 0, 0},
      {u"SizeOfView=\"0\" ViewStartAt=\"2147483647\" CursorPos=\"5\"", 2, 0, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::u16string inner;
    for (int i = 0; i < c.items; ++i) inner += u"<x ID=\"" + profile_test::Num(i) + u"\"/>";
    const CItemList l = ReadList(L(c.attributes, inner));
    const std::string what = platform::WideToUtf8(c.attributes);
    EXPECT_EQ(l.GetCount(), c.items) << what;
    EXPECT_EQ(l.m_nSizeOfView, c.view) << what;
    EXPECT_EQ(l.m_nViewStartAt, c.start) << what;
    EXPECT_EQ(l.m_nCursorPos, c.cursor) << what;
    EXPECT_EQ(l.m_nCycles, c.cycles) << what;
    EXPECT_EQ(l.m_nDelay, c.delay) << what;
    EXPECT_EQ(l.m_nPlayMode, c.play) << what;
  }
}

TEST(ProfileList, LargeIdsAndGapsAreBounded) {
  const std::u16string a = u"SizeOfView=\"6\"";
  // IDs 65536 and INT_MAX are skipped, so ID 1 alone sets the size to 2, with an empty item at 0.
  CItemList l = ReadList(L(a, u"<x ID=\"65536\" t1=\"too far\"/><x ID=\"2147483647\"/><x ID=\"1\" t1=\"b\"/>"));
  ASSERT_EQ(l.GetCount(), 2);
  EXPECT_EQ(l.m_items[1], u"b");
  // ID 65535 is the highest one accepted, and it fills the list to PROFILE_MAX_LIST_ITEMS.
  l = ReadList(L(a, u"<x ID=\"65535\" t1=\"last\"/>"));
  ASSERT_EQ(l.GetCount(), PROFILE_MAX_LIST_ITEMS);
  EXPECT_EQ(l.m_items.back(), u"last");

  // One budget across lists: once the gaps are spent, scattered IDs are skipped.
  ItemListReadState shared;
  shared.gapItems = 100;
  // With 100 gaps to spend: ID 60 uses 60, leaving 40; ID 200 would need 139 and is skipped; 61
  // costs none; 101 uses 39, leaving 1; 102 costs none. That gives 103 items with 1 gap left.
  CXmlDocument doc(L(a, u"<x ID=\"60\"/><x ID=\"200\"/><x ID=\"61\"/><x ID=\"101\"/><x ID=\"102\"/>"));
  CItemList g;
  g.ReadXml(doc, shared);
  EXPECT_EQ(g.GetCount(), 103);  // 60 gaps, then 39 more; 200 would need 139
  EXPECT_EQ(shared.gapItems, 1);
}

TEST(ProfileList, NestingBelowThreeLevelsReadsAsEmpty) {
  // Library, entry, content list, and a fourth level that must not be read.
  const std::u16string a = u"SizeOfView=\"6\" Cycles=\"4\"";
  const std::u16string four = L(a, u"<x ID=\"0\" t1=\"deep\"/>");
  const std::u16string three = L(a, u"<x ID=\"0\" t1=\"c\">" + four + u"</x>");
  const std::u16string two = L(a, u"<x ID=\"0\" t1=\"b\">" + three + u"</x>");
  const std::u16string one = L(a, u"<x ID=\"0\" t1=\"a\">" + two + u"</x><x ID=\"1\" t1=\"after\"/>");
  // The fourth level reads as an empty list in constructor state while the rest of the file,
  // including "after", is still read.
  const CItemList l = ReadList(one);
  ASSERT_EQ(l.GetCount(), 2);
  EXPECT_EQ(l.m_items[1], u"after");
  const CItemList& entry = l.m_children[0];
  ASSERT_EQ(entry.m_items, std::vector<std::u16string>{u"b"});
  const CItemList& content = entry.m_children[0];
  ASSERT_EQ(content.m_items, std::vector<std::u16string>{u"c"});
  EXPECT_EQ(content.m_nCycles, 4);
  const CItemList& below = content.m_children[0];
  EXPECT_EQ(below.GetCount(), 0);
  EXPECT_EQ(below.m_nSizeOfView, 0);
  EXPECT_EQ(below.m_nCycles, 1);

  // A file nested thousands of levels deep costs no recursion.
  std::u16string deep;
  // Twenty thousand nested levels; the top list still reads one item.
  for (int i = 0; i < 20000; ++i) deep += u"<List><x ID=\"0\">";
  for (int i = 0; i < 20000; ++i) deep += u"</x></List>";
  const CItemList d = ReadList(deep);
  EXPECT_EQ(d.GetCount(), 1);
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(Profile, NoFamilyGivesTheLibrariesAndTwoEmptySections) {
  CAppData d;
  // The tests treat type 50 as belonging to no family; the colour of area 1 is set but not
  // written, and the file must match both the golden file and the helper's text.
  d.m_nDeviceType = 50;
  d.ResetToDefaults();
  d.m_listPredefinedCombo.SetItemText(200000, u"C");
  d.m_lightArea[1] = {255, 0, 0};  // no family: not written
  ASSERT_TRUE(d.SaveProfile(Path("t.pro")));
  EXPECT_EQ(ReadBytes("t.pro"), ReadBytes((fs::path(KORVANE_PROFILE_GOLDEN) / "type50.pro").string()));
  EXPECT_EQ(ReadBytes("t.pro"), platform::WideToUtf8(ProfileText(d)));
}

TEST_F(Profile, FactoryDefaultsOfTheFirstDeviceType) {
  CAppData d;
  d.InitKeyTables();
  d.m_nDeviceType = 1;
  d.ResetToDefaults();
  ASSERT_TRUE(d.SaveProfile(Path("t.pro")));
  const std::string bytes = ReadBytes("t.pro");
  EXPECT_EQ(bytes, ReadBytes((fs::path(KORVANE_PROFILE_GOLDEN) / "type1.pro").string()));
  EXPECT_EQ(bytes, platform::WideToUtf8(ProfileText(d)));

  // The example lines of key 1: pure red, a single key with code 1 and an
  // empty content list.
  d.m_lightArea[1] = {255, 0, 0};
  ASSERT_TRUE(d.SaveProfile(Path("red.pro")));
  const std::string red = ReadBytes("red.pro");
  EXPECT_NE(red.find("<BackgroundLightSettings>\r\n<AREA ID=\"1\" Red=\"255\" Green=\"0\" Blue=\"0\"/>\r\n"), std::string::npos);
  EXPECT_NE(red.find("<CurrentSettings>\r\n<KEY ID=\"1\" Level=\"0\" Mode=\"1\" HWCode=\"1\">\r\n<ComboKey>\r\n"
                     "<List SizeOfView=\"0\" ViewStartAt=\"0\" CursorPos=\"0\" Cycles=\"1\" IsAutoInterval=\"0\" Delay=\"30\" PlayMode=\"0\"/>\r\n"
                     "</ComboKey>\r\n</KEY>\r\n"),
            std::string::npos);
  // Starts without a mark, ends with the root's end tag and a line break,
  // and has 82 AREA lines and 164 KEY elements.
  EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
  EXPECT_TRUE(bytes.ends_with("</Korvane>\r\n"));
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = bytes.find(what); p != std::string::npos; p = bytes.find(what, p + 1)) ++n;
    return n;
  };
  // 82 AREA lines and 164 KEY elements, and every line feed is preceded by a carriage return.
  EXPECT_EQ(count("<AREA "), 82u);
  EXPECT_EQ(count("<KEY "), 164u);
  EXPECT_EQ(count("\n"), count("\r\n"));
}

TEST_F(Profile, FullConfigurationIsWrittenExactly) {
  auto d = std::make_unique<CAppData>();
  Fill108(*d);
  ASSERT_TRUE(d->SaveProfile(Path("t.pro")));
  EXPECT_EQ(ReadBytes("t.pro"), platform::WideToUtf8(ProfileText(*d)));
}

TEST_F(Profile, ListsThatDifferInOneSettingAreWrittenAndReadAsTheyAre) {
  // A macro's empty lists repeat one set of settings; each case changes one
  // setting (to a value of the same length) in the third of four, so a
  // reused text or reused values would show.
  const struct {
    const char* name;
    void (*change)(CItemList&);
  } cases[] = {
      {"SizeOfView", [](CItemList& l) { l.m_nSizeOfView = 8; }},
      {"ViewStartAt", [](CItemList& l) { l.m_nViewStartAt = -1; }},
      {"CursorPos", [](CItemList& l) { l.m_nCursorPos = 1; }},
      {"Cycles", [](CItemList& l) { l.m_nCycles = 2; }},
      {"IsAutoInterval", [](CItemList& l) { l.m_bIsAutoInterval = true; }},
      {"Delay", [](CItemList& l) { l.m_nDelay = 31; }},
      {"PlayMode", [](CItemList& l) { l.m_nPlayMode = 1; }},
  };
  for (const auto& c : cases) {
    CAppData d;
    d.m_nDeviceType = 1;
    d.ResetToDefaults();
    CItemList macro = profile_test::Macro(2, 20);
    c.change(macro.m_children[2]);
    d.m_listPredefinedMacro.SetItemText(200000, u"m");
    d.m_listPredefinedMacro.SetChild(0, macro);
    // The same macro sits both in the library and in key 1's Fn slot, so it is written twice.
    d.m_listComboKey[static_cast<std::size_t>(KeySlot(1, LAYER_FN))] = macro;
    ASSERT_TRUE(d.SaveProfile(Path("t.pro"))) << c.name;
    EXPECT_EQ(ReadBytes("t.pro"), platform::WideToUtf8(ProfileText(d))) << c.name;

    CAppData back;
    ASSERT_TRUE(back.LoadProfile(Path("t.pro"))) << c.name;
    ExpectSameProfile(back, d);
    ExpectSameList(back.m_listPredefinedMacro.m_children[0], macro, c.name);
  }
}

TEST_F(Profile, SaveReportsFailureAndKeepsTheOldFile) {
  CAppData d;
  d.m_nDeviceType = 1;
  d.ResetToDefaults();
  // Both a missing folder and an existing folder at the path fail the save, and the folder is left
  // in place.
  EXPECT_FALSE(d.SaveProfile(Path("no/such/dir/t.pro")));
  fs::create_directory(dir_ / "taken.pro");
  EXPECT_FALSE(d.SaveProfile(Path("taken.pro")));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.pro"));

  WriteBytes("old.pro", "old contents");
  fs::create_directory(dir_ / "ro");
  WriteBytes("ro/old.pro", "old contents");
  ASSERT_TRUE(d.SaveProfile(Path("old.pro")));  // an ordinary replacement works
  EXPECT_NE(ReadBytes("old.pro"), "old contents");
  if (::geteuid() != 0) {  // permissions do not bind the super-user
    // With owner read and execute only, the folder can be listed but nothing can be created or
    // replaced in it, so the save fails and the old content stays.
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(d.SaveProfile(Path("ro/old.pro")));
    fs::permissions(dir_ / "ro", fs::perms::owner_all);
    EXPECT_EQ(ReadBytes("ro/old.pro"), "old contents");
  }
}

// A write that fails part way (here at the file-size limit, as on a full
// disk) fails the save wherever it falls, and leaves the old file whole with
// no temporary file beside it.
TEST_F(Profile, ASaveThatFailsPartWayKeepsTheOldFile) {
  auto d = std::make_unique<CAppData>();
  Fill108(*d, 400);
  ASSERT_TRUE(d->SaveProfile(Path("t.pro")));
  const std::string old = ReadBytes("t.pro");
  // The size is taken after area 1 changes, so every limit below falls inside the new file's
  // length.
  d->m_lightArea[1] = {1, 2, 3};
  const std::size_t size = platform::WideToUtf8(ProfileText(*d)).size();
  const struct {
    const char* name;
    std::size_t limit;
  } cases[] = {
      {"in the first bytes", 1000},
      {"half way", size / 2},
      {"in the last bytes", size - 1},
  };
  struct rlimit was {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
  for (const auto& c : cases) {
    struct rlimit limit = was;
    limit.rlim_cur = c.limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << c.name;
    const bool saved = d->SaveProfile(Path("t.pro"));
    ::setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_FALSE(saved) << c.name;
    EXPECT_TRUE(ReadBytes("t.pro") == old) << c.name;
    // Exactly one entry, t.pro, means the failed save left no temporary file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << c.name;
  }
  std::signal(SIGXFSZ, previous);
  ASSERT_TRUE(d->SaveProfile(Path("t.pro")));  // and the next save is whole
  // Without a limit the save writes the full text, byte for byte in length.
  EXPECT_EQ(ReadBytes("t.pro").size(), size);
}

// ---------------------------------------------------------------------------
// Loading

TEST_F(Profile, FullConfigurationReadsBack) {
  auto d = std::make_unique<CAppData>();
  Fill108(*d);
  // Slots and colour of key index 0 are not part of the file.
  d->m_nMode[0] = 3;
  d->m_nHWCode[1] = 4;
  d->m_lightArea[0] = {1, 2, 3};
  ASSERT_TRUE(d->SaveProfile(Path("t.pro")));

  auto back = std::make_unique<CAppData>();
  back->m_nDeviceType = 11;
  // Press statistics that are not in the file; the load resets them to no data and -1.
  back->m_nPressCount[5] = 77;
  back->m_nMostPressedKey = 5;
  back->m_nLeastPressedKey = 5;
  ASSERT_TRUE(back->LoadProfile(Path("t.pro")));
  // After the load these read back as 0, so the expected copy is zeroed before the comparison.
  d->m_nMode[0] = 0;
  d->m_nHWCode[1] = 0;
  d->m_lightArea[0] = {0, 0, 0};
  ExpectSameProfile(*back, *d);
  for (int c : back->m_nPressCount) EXPECT_EQ(c, PRESS_COUNT_NO_DATA);
  EXPECT_EQ(back->m_nMostPressedKey, -1);
  EXPECT_EQ(back->m_nLeastPressedKey, -1);
}

// A load of long macros passes tens of megabytes through the heap. What it
// leaves free goes back as it ends, and once a plain profile has replaced it
// the process holds no more beyond what it held before than a plain load may
// keep for the next (glibc on its own keeps some 16 MB here; without
// the give-back, 9 MB). The heap is held as the program holds it.
TEST_F(Profile, APlainProfileAfterALargeOneLeavesNoMemoryBehind) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's heap only";
#else
  platform::HoldHeapThresholds();
  constexpr auto kKeptBytes = static_cast<long long>(platform::kFreeMemoryKeptBytes);
  {
    // The plain configuration is freed before any measurement, so only the loads count.
    CAppData plain;
    Fill108(plain, 3);
    ASSERT_TRUE(plain.SaveProfile(Path("plain.pro")));
  }
  ASSERT_TRUE(SaveMacroProfile(Path("large.pro"), 400));
  // Nothing free left behind by the files' making for the load to reuse.
  platform::GiveBackFreeMemory();
  CAppData d;
  // The first plain load sets the baseline, so before already includes what a plain load keeps for
  // the next.
  ASSERT_TRUE(d.LoadProfile(Path("plain.pro")));
  const long long before = ResidentBytes();
  const long long freeBefore = ResidentBeyondInUse();
  ASSERT_TRUE(d.LoadProfile(Path("large.pro")));
  // More than 700 items shows that the large file really loaded before its effect on memory is
  // measured.
  ASSERT_GT(d.m_listComboKey[static_cast<std::size_t>(KeySlot(1, LAYER_FN))].GetCount(), 700);
  EXPECT_LT(ResidentBeyondInUse() - freeBefore, kKeptBytes) << "free memory the large load left resident";
  ASSERT_TRUE(d.LoadProfile(Path("plain.pro")));
  EXPECT_LT(ResidentBytes() - before, kKeptBytes);
#endif
}

// A plain load leaves what it freed to the next, which so faults no pages in
// afresh (some 300 a load if the memory had gone back). The heap is held as
// the program holds it.
TEST_F(Profile, APlainLoadReusesTheMemoryTheLastOneFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "glibc's heap only";
#endif
  platform::HoldHeapThresholds();
  // The settling loads come first, so the measured loads find memory already in its place; four
  // more loads may then touch fewer than 20 new pages in total.
  constexpr int kSettlingLoads = 3;  // until the lists and the ones they replace each have their place
  constexpr int kLoads = 4;
  constexpr long kFewFaults = 20;
  ASSERT_TRUE(SaveMacroProfile(Path("plain.pro"), 10));
  CAppData d;
  for (int i = 0; i < kSettlingLoads; ++i) ASSERT_TRUE(d.LoadProfile(Path("plain.pro")));
  const long faults = PageFaults();
  for (int i = 0; i < kLoads; ++i) ASSERT_TRUE(d.LoadProfile(Path("plain.pro")));
  EXPECT_LT(PageFaults() - faults, kFewFaults);
}

TEST_F(Profile, MarkedAndUtf16FilesReadTheSame) {
  auto d = std::make_unique<CAppData>();
  Fill108(*d, 5);
  const std::u16string text = ProfileText(*d);
  // Marks for UTF-16 little-endian and big-endian; each code unit is added low byte first or high
  // byte first to match.
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : text) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8);
    be += static_cast<char>(c & 0xFF);
  }
  // The same profile as UTF-8 with its mark and as UTF-16 in both byte orders.
  const std::string files[] = {"\xEF\xBB\xBF" + platform::WideToUtf8(text), le, be};
  for (const std::string& bytes : files) {
    WriteBytes("in.pro", bytes);
    auto back = std::make_unique<CAppData>();
    ASSERT_TRUE(back->LoadProfile(Path("in.pro")));
    ExpectSameProfile(*back, *d);
  }
}

TEST_F(Profile, KeysArePlacedByIdAndLevel) {
  const std::u16string list = L(u"SizeOfView=\"6\"");
  auto key = [&](const char16_t* id, const char16_t* level, const char16_t* mode, const char16_t* code) {
    return std::u16string(u"<KEY ID=\"") + id + u"\" Level=\"" + level + u"\" Mode=\"" + mode + u"\" HWCode=\"" + code +
           u"\"><ComboKey>" + list + u"</ComboKey></KEY>";
  };
  // AREA IDs 200 and -1 are skipped. ID 0 with only Blue gives {0,0,5}, since missing colours read
  // 0. KEYs with ID 200, level 2 or ID -1 are skipped, leaving the nonzero modes of keys 5, 2 and
  // 108.
  const std::u16string text =
      u"<Korvane><PredefinedCombo/><PredefinedMacro/><PredefinedEmu/>"
      u"<BackgroundLightSettings><AREA ID=\"200\" Red=\"1\"/><AREA ID=\"108\" Red=\"9\" Green=\"8\" Blue=\"7\"/>"
      u"<AREA ID=\"-1\" Red=\"2\"/><AREA ID=\"0\" Blue=\"5\"/></BackgroundLightSettings><CurrentSettings>" +
      key(u"5", u"1", u"2", u"0") + key(u"200", u"0", u"1", u"1") + key(u"3", u"2", u"1", u"1") +
      key(u"2", u"0", u"1", u"4") + key(u"108", u"1", u"8", u"75") + key(u"-1", u"0", u"1", u"1") +
      u"</CurrentSettings></Korvane>";
  auto d = LoadText(text);
  EXPECT_EQ(d->m_lightArea[108], (std::array<int, 3>{9, 8, 7}));
  EXPECT_EQ(d->m_lightArea[0], (std::array<int, 3>{0, 0, 5}));
  EXPECT_EQ(d->m_lightArea[1], (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(d->m_nMode[KeySlot(5, 1)], KEYMODE_COMBO);
  EXPECT_EQ(d->m_listComboKey[KeySlot(5, 1)].m_nSizeOfView, 6);
  EXPECT_EQ(d->m_nHWCode[KeySlot(2, 0)], 4);
  EXPECT_EQ(d->m_nMode[KeySlot(108, 1)], KEYMODE_POWER);
  EXPECT_EQ(d->m_nHWCode[KeySlot(108, 1)], 75);
  int assigned = 0;
  for (int m : d->m_nMode) assigned += m != 0;
  EXPECT_EQ(assigned, 3);  // ID 200, level 2 and ID -1 were skipped
}

TEST_F(Profile, AMissingSectionLeavesOnlyItsOwnTableEmpty) {
  auto full = std::make_unique<CAppData>();
  Fill108(*full, 3);
  const std::u16string text = ProfileText(*full);
  const std::u16string sections[] = {u"PredefinedCombo", u"PredefinedMacro", u"PredefinedEmu",
                                     u"BackgroundLightSettings", u"CurrentSettings"};
  for (const auto& name : sections) {
    const auto start = text.find(u"<" + name + u">");
    const std::u16string end = u"</" + name + u">\r\n";
    // The stop point is past the end tag and its CRLF, so the remaining text stays well formed.
    const auto stop = text.find(end) + end.size();
    auto d = LoadText(text.substr(0, start) + text.substr(stop));
    const std::string what = platform::WideToUtf8(name);
    const bool combo = name == u"PredefinedCombo", macro = name == u"PredefinedMacro", emu = name == u"PredefinedEmu";
    EXPECT_EQ(d->m_listPredefinedCombo.GetCount(), combo ? 0 : full->m_listPredefinedCombo.GetCount()) << what;
    EXPECT_EQ(d->m_listPredefinedMacro.GetCount(), macro ? 0 : full->m_listPredefinedMacro.GetCount()) << what;
    EXPECT_EQ(d->m_listPredefinedEmu.GetCount(), emu ? 0 : full->m_listPredefinedEmu.GetCount()) << what;
    EXPECT_EQ(d->m_lightArea[50][1], name == u"BackgroundLightSettings" ? 0 : full->m_lightArea[50][1]) << what;
    EXPECT_EQ(d->m_nHWCode[KeySlot(30, 0)], name == u"CurrentSettings" ? 0 : full->m_nHWCode[KeySlot(30, 0)]) << what;
    if (combo) {
      EXPECT_EQ(d->m_listPredefinedCombo.m_nSizeOfView, 0);
    }
  }
}

TEST_F(Profile, AKeyWithoutItsContentListDoesNotEndTheSection) {
  // Key 1 has no ComboKey: its code is still read and its list stays empty, and key 2 after it is
  // still loaded.
  auto d = LoadText(
      u"<Korvane><PredefinedCombo/><PredefinedMacro/><PredefinedEmu/><BackgroundLightSettings/><CurrentSettings>"
      u"<KEY ID=\"1\" Level=\"0\" Mode=\"1\" HWCode=\"9\"/>"
      u"<KEY ID=\"2\" Level=\"0\" Mode=\"2\" HWCode=\"0\"><ComboKey><List SizeOfView=\"6\">"
      u"<x ID=\"0\" t1=\"A\"/></List></ComboKey></KEY>"
      u"</CurrentSettings></Korvane>");
  EXPECT_EQ(d->m_nHWCode[KeySlot(1, 0)], 9);
  EXPECT_EQ(d->m_listComboKey[KeySlot(1, 0)].GetCount(), 0);
  EXPECT_EQ(d->m_nMode[KeySlot(2, 0)], KEYMODE_COMBO);
  EXPECT_EQ(d->m_listComboKey[KeySlot(2, 0)].m_items, std::vector<std::u16string>{u"A"});
}

TEST_F(Profile, ValuesFromAFileAreMadeSafe) {
  std::u16string keys;
  // Trace: mode 9 becomes 0, mode -1 becomes 0, mode 8 is kept, and 2147483648 saturates and then
  // becomes 0. Codes 222 and -5 become 0 rather than being clamped, while 221 and 100 are kept.
  const char16_t* modes[] = {u"9", u"-1", u"8", u"0", u"2147483648"};
  const char16_t* codes[] = {u"222", u"-5", u"221", u"0", u"100"};
  for (int i = 0; i < 5; ++i)
    keys += u"<KEY ID=\"" + profile_test::Num(i + 1) + u"\" Level=\"0\" Mode=\"" + modes[i] + u"\" HWCode=\"" +
            codes[i] + u"\"><ComboKey/></KEY>";
  // Colours are clamped rather than zeroed: -3 becomes 0, 300 becomes 255, and 99999999999
  // saturates and becomes 255.
  auto d = LoadText(
      u"<Korvane><PredefinedCombo/><PredefinedMacro/><PredefinedEmu/><BackgroundLightSettings>"
      u"<AREA ID=\"1\" Red=\"-3\" Green=\"300\" Blue=\"128\"/><AREA ID=\"2\" Red=\"99999999999\"/>"
      u"</BackgroundLightSettings><CurrentSettings>" + keys + u"</CurrentSettings></Korvane>");
  EXPECT_EQ(d->m_lightArea[1], (std::array<int, 3>{0, 255, 128}));
  EXPECT_EQ(d->m_lightArea[2], (std::array<int, 3>{255, 0, 0}));
  const int wantMode[] = {0, 0, 8, 0, 0};
  const int wantCode[] = {0, 0, 221, 0, 100};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d->m_nMode[KeySlot(i + 1, 0)], wantMode[i]) << i;
    EXPECT_EQ(d->m_nHWCode[KeySlot(i + 1, 0)], wantCode[i]) << i;
  }
}

TEST_F(Profile, ABadFileChangesNothing) {
  auto original = std::make_unique<CAppData>();
  Fill108(*original, 3);
  original->m_nPressCount[7] = 1234;
  original->m_nMostPressedKey = 7;
  original->m_nLeastPressedKey = 7;

  const std::string files[] = {
      "",                                                  // empty
      "just some text",                                    // not XML
      "\xFF\xFE",                                          // a mark and nothing else
      "<?xml version=\"1.0\"?>\r\n<Other><PredefinedCombo/></Other>\r\n",  // another root
      "<korvane></korvane>",                               // names match exactly
      "<Korvane/>",                                        // a root without sections
      "<Korvane><Other><CurrentSettings/></Other></Korvane>",  // no section of its own
  };
  // Each file starts from the same filled configuration and press data, and a refused load must
  // leave all of it as it was.
  for (const std::string& bytes : files) {
    WriteBytes("bad.pro", bytes);
    auto d = std::make_unique<CAppData>();
    Fill108(*d, 3);
    d->m_nPressCount[7] = 1234;
    d->m_nMostPressedKey = 7;
    d->m_nLeastPressedKey = 7;
    EXPECT_FALSE(d->LoadProfile(Path("bad.pro"))) << bytes;
    ExpectSameProfile(*d, *original);
    EXPECT_EQ(d->m_nPressCount, original->m_nPressCount);
    EXPECT_EQ(d->m_nMostPressedKey, 7);
    EXPECT_EQ(d->m_nLeastPressedKey, 7);
  }
  auto d = std::make_unique<CAppData>();
  Fill108(*d, 3);
  EXPECT_FALSE(d->LoadProfile(Path("missing.pro")));
  // A missing file and a folder given as the file are refused in the same way.
  EXPECT_FALSE(d->LoadProfile(platform::Utf8ToWide(dir_.string())));  // a folder
  ExpectSameProfile(*d, *original);
}

// One section is enough to be a profile; the sections it lacks load empty.
TEST_F(Profile, ARootWithOneSectionLoadsTheRestEmpty) {
  auto d = std::make_unique<CAppData>();
  Fill108(*d, 3);
  WriteBytes("e.pro", "<Korvane><CurrentSettings/></Korvane>");
  // The three libraries, colours and keys all come out as in a fresh configuration; none of
  // Fill108's values survive.
  ASSERT_TRUE(d->LoadProfile(Path("e.pro")));
  CAppData empty;
  ExpectSameProfile(*d, empty);
}

TEST_F(Profile, ACutFileIsRefusedAndOtherFaultsAreReadPast) {
  auto d = std::make_unique<CAppData>();
  Fill108(*d, 3);
  d->m_nPressCount[1] = 5;
  const std::string bytes = platform::WideToUtf8(ProfileText(*d));

  // Cut off: the root has no end tag, and the index would hold no section
  // inside it. Loading it would wipe everything, so it is refused.
  const auto cut = bytes.find("<KEY ID=\"50\" Level=\"0\"");
  // Three cuts: just into key 50, twelve bytes short of the end, and a third of the file.
  for (std::size_t length : {cut + 10, bytes.size() - 12, bytes.size() / 3}) {
    WriteBytes("cut.pro", bytes.substr(0, length));
    auto back = std::make_unique<CAppData>();
    Fill108(*back, 3);
    back->m_nPressCount[1] = 5;
    EXPECT_FALSE(back->LoadProfile(Path("cut.pro"))) << length;
    ExpectSameProfile(*back, *d);
    EXPECT_EQ(back->m_nPressCount[1], 5);
  }

  // A stray end tag inside a section is passed over.
  std::string stray = bytes;
  // An end tag with no matching start, inserted before area 2, is skipped, and the load matches
  // the original.
  stray.insert(stray.find("<AREA ID=\"2\""), "</Oops>");
  WriteBytes("stray.pro", stray);
  auto back = std::make_unique<CAppData>();
  ASSERT_TRUE(back->LoadProfile(Path("stray.pro")));
  ExpectSameProfile(*back, *d);
}

TEST(ProfileMessages, ByLanguage) {
  // The texts are chosen by the language name passed in; the empty name is checked only for the
  // open message.
  EXPECT_EQ(ProfileSaveFailedText("KOREA"), u"프로필 파일을 저장하지 못했습니다.");
  EXPECT_EQ(ProfileSaveFailedText("zh-CN"), u"无法保存配置文件。");
  EXPECT_EQ(ProfileSaveFailedText("en-US"), u"The profile file could not be saved.");
  EXPECT_EQ(ProfileOpenFailedText(""), u"프로필 파일을 열지 못했습니다.");
  EXPECT_EQ(ProfileOpenFailedText("zh-CN"), u"无法打开配置文件。");
  EXPECT_EQ(ProfileOpenFailedText("en-US"), u"The profile file could not be opened.");
}

}  // namespace
