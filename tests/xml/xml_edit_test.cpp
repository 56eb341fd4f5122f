// Navigation, attributes and appending.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/xml/xml_document.h"
#include "app/xml/xml_writer.h"
#include "platform/core/codepage.h"

namespace {

// Declaration with a CR LF ending, used as the starting text of several documents and, converted
// to UTF-8, as the writers' first bytes.
const char16_t kDecl[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Checks that the index still matches the text after edits: record 0 spans the whole text, and
// each element starts with '<', ends with '>' and has a start tag ending in '>'.
void ExpectIndexConsistent(const CXmlDocument& doc) {
  const std::u16string& t = doc.m_strText;
  EXPECT_EQ(doc.Record(0).m_nSpan, static_cast<int>(t.size()));
  for (int i = 1; i < doc.RecordCount(); ++i) {
    const XmlElementRecord& r = doc.Record(i);
    // The element's last character must lie inside the text before it is read.
    ASSERT_LT(r.m_nOffset + r.m_nSpan - 1, static_cast<int>(t.size())) << i;
    EXPECT_EQ(t[static_cast<size_t>(r.m_nOffset)], u'<') << i;
    EXPECT_EQ(t[static_cast<size_t>(r.m_nOffset + r.m_nSpan - 1)], u'>') << i;
    // For a self-closing element such as <a/>, the start tag and the span end at the same '>'.
    EXPECT_EQ(t[static_cast<size_t>(r.m_nOffset + r.m_nStartTagLen - 1)], u'>') << i;
  }
}

// Each appended element takes a line of its own; entering an element and appending into it turns
// it from self-closing into a start and end tag pair.
TEST(XmlEdit, AppendingBuildsOneElementPerLine) {
  CXmlDocument doc(kDecl);
  EXPECT_TRUE(doc.AppendElement(u"a"));
  EXPECT_EQ(doc.m_strText, std::u16string(kDecl) + u"<a/>\r\n");
  doc.EnterElement();
  doc.AppendElement(u"b");
  EXPECT_EQ(doc.m_strText, std::u16string(kDecl) + u"<a>\r\n<b/>\r\n</a>\r\n");
  doc.AppendElement(u"c");
  doc.EnterElement();
  doc.AppendElement(u"d");
  // Two leaves are needed to climb from inside c back to the top level.
  EXPECT_TRUE(doc.LeaveElement());
  EXPECT_TRUE(doc.LeaveElement());
  doc.AppendElement(u"e");  // a sibling of a at the top level
  EXPECT_EQ(doc.m_strText, std::u16string(kDecl) +
                               u"<a>\r\n<b/>\r\n<c>\r\n<d/>\r\n</c>\r\n</a>\r\n<e/>\r\n");
  ExpectIndexConsistent(doc);
  // The edited text parses to the same index.
  CXmlDocument reparsed(doc.m_strText);
  ASSERT_EQ(reparsed.RecordCount(), doc.RecordCount());
  // Both a and e sit at the top level, so the reparse notes a second root in its log; the record
  // count still matches.
  EXPECT_EQ(reparsed.m_strLog, u"<root_has_sibling/>");
}

// Setting an existing attribute replaces its value in place, so x stays before y.
TEST(XmlEdit, AttributesKeepTheirOrderAndAreEscaped) {
  CXmlDocument doc;
  doc.AppendElement(u"a");
  const int a = doc.m_nCurrent;
  EXPECT_TRUE(doc.SetAttribute(a, u"x", 1));
  EXPECT_TRUE(doc.SetAttribute(a, u"y", 2));
  EXPECT_EQ(doc.m_strText, u"<a x=\"1\" y=\"2\"/>\r\n");
  EXPECT_TRUE(doc.SetAttribute(a, u"x", u"<&>\"'"));
  // All five characters that need it are escaped on writing, and GetAttribute decodes them back.
  EXPECT_EQ(doc.m_strText, u"<a x=\"&lt;&amp;&gt;&quot;&apos;\" y=\"2\"/>\r\n");
  EXPECT_EQ(doc.GetAttribute(u"x"), u"<&>\"'");
  EXPECT_EQ(doc.GetAttribute(u"y"), u"2");
  // A missing attribute reads as an empty string.
  EXPECT_EQ(doc.GetAttribute(u"z"), u"");
  EXPECT_TRUE(doc.SetAttribute(a, u"y", -7));
  EXPECT_EQ(doc.GetAttribute(u"y"), u"-7");
  ExpectIndexConsistent(doc);
}

// Growing a's start tag moves every later character, so the records of b, c and the appended n
// must follow for the index check to pass.
TEST(XmlEdit, EditsShiftTheRecordsBehind) {
  CXmlDocument doc(u"<r>\r\n<a><b/></a>\r\n<c/>\r\n</r>");
  ASSERT_TRUE(doc.FindNextElement(u"r"));
  doc.EnterElement();
  ASSERT_TRUE(doc.FindNextElement(u"a"));
  const int a = doc.m_nCurrent;
  doc.SetAttribute(a, u"k", u"value");
  doc.EnterElement();
  doc.AppendElement(u"n");  // after nothing current: the last child of a
  doc.SetAttribute(doc.m_nCurrent, u"v", u"1");
  ExpectIndexConsistent(doc);
  // The appended n lands right after b, inside a, with its own line break.
  EXPECT_EQ(doc.m_strText, u"<r>\r\n<a k=\"value\"><b/><n v=\"1\"/>\r\n</a>\r\n<c/>\r\n</r>");
}

// p has no end tag, yet after leaving it c is found at p's level; n and m go right after the line
// break that follows p's start tag.
TEST(XmlEdit, AppendingIntoAnUnendedElementKeepsTheIndex) {
  CXmlDocument doc(u"<r><p>\r\n<c/></r>");
  ASSERT_TRUE(doc.FindNextElement(u"r"));
  doc.EnterElement();
  ASSERT_TRUE(doc.FindNextElement(u"p"));
  doc.EnterElement();
  doc.AppendElement(u"n");
  doc.AppendElement(u"m");
  EXPECT_EQ(doc.m_strText, u"<r><p>\r\n<n/>\r\n<m/>\r\n<c/></r>");
  ExpectIndexConsistent(doc);
  EXPECT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.FindNextElement(u"c"));
  // c moves from offset 8 to 20: the two appended lines, "<n/>" plus CR LF and "<m/>" plus CR LF,
  // add 6 characters each.
  EXPECT_EQ(doc.Record(doc.m_nCurrent).m_nOffset, 20);
}

// Each refused call must leave the text untouched.
TEST(XmlEdit, SetAttributeRefusesWithoutElement) {
  CXmlDocument doc(u"<a/>");
  // Before any find no element is current, so even record 1, which exists, is refused.
  EXPECT_FALSE(doc.SetAttribute(1, u"x", 1));  // position kind 0
  ASSERT_TRUE(doc.FindNextElement(u"a"));
  EXPECT_FALSE(doc.SetAttribute(0, u"x", 1));
  EXPECT_FALSE(doc.SetAttribute(2, u"x", 1));
  EXPECT_FALSE(doc.SetAttribute(-1, u"x", 1));
  // Index 0 (the whole document), one past the last record, a negative index and a huge one are
  // all refused.
  EXPECT_FALSE(doc.SetAttribute(1 << 30, u"x", 1));
  EXPECT_EQ(doc.m_strText, u"<a/>");
}

TEST(XmlEdit, AttributeWithoutValueKeepsItsName) {
  CXmlDocument doc(u"<a flag other=\"1\"/>");
  ASSERT_TRUE(doc.FindNextElement(u"a"));
  // An attribute written without a value reads as its own name; setting it adds the value in
  // place, keeping its order.
  EXPECT_EQ(doc.GetAttribute(u"flag"), u"flag");
  EXPECT_TRUE(doc.SetAttribute(doc.m_nCurrent, u"flag", u"on"));
  EXPECT_EQ(doc.m_strText, u"<a flag=\"on\" other=\"1\"/>");
}

// Named references decode case by case, with HTML names among them; unknown names, numeric
// references that are 0, a surrogate, past U+10FFFF or overflowing, and an ampersand without a
// semicolon stay as written. "&amp;amp;" decodes once, to "&amp;".
TEST(XmlEdit, ReferencesAreDecoded) {
  struct Case {
    const char16_t* written;
    std::u16string value;
  };
  const Case cases[] = {
      {u"&lt;50 ms&gt;", u"<50 ms>"},
      {u"&eacute;&Eacute;", u"\u00e9\u00c9"},
      {u"&#65;&#x41;&#X41;", u"AAA"},
      {u"&abc;", u"&abc;"},
      {u"&#0;", u"&#0;"},
      {u"&#x110000;&#xD800;&#99999999999;", u"&#x110000;&#xD800;&#99999999999;"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&thetasym;&euro;&apos;&nbsp;", u"\u03d1\u20ac'\u00a0"},
      {u"&amp &amp;amp; &", u"&amp &amp; &"},
      {u"&EACUTE;", u"&EACUTE;"},
  };
  for (const Case& c : cases) {
    CXmlDocument doc(std::u16string(u"<a v=\"") + c.written + u"\"/>");
    ASSERT_TRUE(doc.FindNextElement(u"a"));
    EXPECT_EQ(doc.GetAttribute(u"v"), c.value);
  }
  // Unquoted and apostrophe-quoted values.
  CXmlDocument doc(u"<a b=x c='y z' d = \"w\">");
  ASSERT_TRUE(doc.FindNextElement(u"a"));
  EXPECT_EQ(doc.GetAttribute(u"b"), u"x");
  EXPECT_EQ(doc.GetAttribute(u"c"), u"y z");
  EXPECT_EQ(doc.GetAttribute(u"d"), u"w");
}

// All attributes read at once give what reading them one by one gives, in
// the form this library writes and in every other; the scanned text ends at
// the character that ended the attributes.
TEST(XmlEdit, AttributesReadAtOnceAsOneByOne) {
  // Each tag stresses the scanner: duplicates, a '>' inside quotes, no blank between attributes,
  // tabs, a value-less name, an empty name and an unquoted value.
  struct Case {
    const char16_t* tag;
    const char16_t* scanned;
  };
  const Case cases[] = {
      {u"<x a=\"1\" b=\"2\"/>", u"<x a=\"1\" b=\"2\"/"},
      {u"<x a=\"&lt;&amp;\" b=\"\">", u"<x a=\"&lt;&amp;\" b=\"\">"},
      {u"<x/>", u"<x/"},
      {u"<x a=\"1\" a=\"2\" c=\"3\">", u"<x a=\"1\" a=\"2\" c=\"3\">"},
      {u"<x a=\"1 > 2\" b=\"3\">", u"<x a=\"1 > 2\" b=\"3\">"},
      {u"<x a=\"1\"b=\"2\"/>", u"<x a=\"1\"b=\"2\"/"},
      {u"<x  a=\"1\"\tb=\"2\" />", u"<x  a=\"1\"\tb=\"2\" /"},
      {u"<x a = \"1\" b='2'>", u"<x a = \"1\" b='2'>"},
      {u"<x a b=\"2\"/>", u"<x a b=\"2\"/"},
      {u"<x =\"0\" a=\"1\" c=x>", u"<x =\"0\" a=\"1\" c=x>"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    CXmlDocument doc(c.tag);
    ASSERT_TRUE(doc.FindNextElement(u"x")) << "case " << i;
    const XmlAttributes all = doc.GetAttributes();
    // Names a to d cover attributes present, duplicated and absent, so the two ways must agree on
    // missing ones too.
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) {
      EXPECT_TRUE(all.Get(name) == doc.GetAttribute(name)) << "case " << i << ", attribute " << char(name[0]);
    }
    // The scanned text takes the slash of a self-closing tag as its end and the '>' of an open
    // one.
    EXPECT_TRUE(all.ScannedText() == std::u16string_view(c.scanned)) << "case " << i;
  }
}

TEST(XmlEdit, EscapeDecodeRoundTrip) {
  const std::u16string values[] = {u"", u"plain", u"<>&\"'", u"&amp;&lt;", u"\U0001F600 \u00e9",
                                   u"a\r\nb\tc"};
  // Every value survives escaping then decoding: the empty one, text already shaped like
  // references, a surrogate pair and CR, LF and tab.
  for (const auto& v : values) EXPECT_EQ(CXmlDocument::DecodeValue(CXmlDocument::EscapeValue(v)), v);
}

// Each element below is a child of r, and the document has no other top-level element.
TEST(XmlNavigate, FindEnterLeave) {
  // A name that is the start of the one looked for, or starts with it, is passed over.
  CXmlDocument doc(u"<r><KE/><KEYS i=\"0\"/><KEY i=\"1\"><x/></KEY><AREA/><KEY i=\"2\"/></r>");
  // At the top level there is no parent to leave to.
  EXPECT_FALSE(doc.LeaveElement());
  doc.EnterElement();  // no current element: nothing happens
  EXPECT_EQ(doc.m_nParent, 0);
  // KEY is a child of r, so a search at the top level misses it.
  EXPECT_FALSE(doc.FindNextElement(u"KEY"));  // only the top level is searched
  ASSERT_TRUE(doc.FindNextElement(u"r"));
  doc.EnterElement();
  // KE and KEYS are passed over before the first KEY, whose attribute i is 1.
  ASSERT_TRUE(doc.FindNextElement(u"KEY"));
  EXPECT_EQ(doc.GetAttribute(u"i"), u"1");
  doc.EnterElement();
  ASSERT_TRUE(doc.FindNextElement(u"x"));
  const int x = doc.m_nCurrent;
  EXPECT_TRUE(doc.LeaveElement());
  // Leaving remembers the child last current, and entering again returns to it.
  doc.EnterElement();  // back at the remembered child
  EXPECT_EQ(doc.m_nCurrent, x);
  EXPECT_TRUE(doc.LeaveElement());
  ASSERT_TRUE(doc.FindNextElement(u"KEY"));
  EXPECT_EQ(doc.GetAttribute(u"i"), u"2");
  const int last = doc.m_nCurrent;
  // A failed search keeps the current element as it was.
  EXPECT_FALSE(doc.FindNextElement(u"KEY"));
  EXPECT_EQ(doc.m_nCurrent, last);
  EXPECT_FALSE(doc.FindNextElement(u"key"));  // case matters
  EXPECT_TRUE(doc.LeaveElement());
  // After climbing back to the top level a further leave fails.
  EXPECT_FALSE(doc.LeaveElement());
}

TEST(XmlEdit, ListShapedOutput) {
  // The shape the profile writer produces: nested lists with items.
  CXmlDocument doc(kDecl);
  doc.AppendElement(u"List");
  doc.SetAttribute(doc.m_nCurrent, u"SizeOfView", 6);
  doc.EnterElement();
  doc.AppendElement(u"x");
  doc.SetAttribute(doc.m_nCurrent, u"ID", 0);
  doc.SetAttribute(doc.m_nCurrent, u"t1", u"C");
  doc.EnterElement();
  doc.AppendElement(u"List");
  doc.SetAttribute(doc.m_nCurrent, u"SizeOfView", 6);
  doc.LeaveElement();
  doc.LeaveElement();
  // The inner List, never entered, stays self-closing; the leaves close x and then the outer List.
  EXPECT_EQ(doc.m_strText, std::u16string(kDecl) +
                               u"<List SizeOfView=\"6\">\r\n<x ID=\"0\" t1=\"C\">\r\n"
                               u"<List SizeOfView=\"6\"/>\r\n</x>\r\n</List>\r\n");
  ExpectIndexConsistent(doc);
}

// The front-to-back writer gives exactly the bytes of the document's own
// editing steps as its save writes them (UTF-8), for every shape of building
// and every value: scripts of A(ppend) name, S(et attribute) name value,
// E(nter), L(eave).
TEST(XmlWriter, WritesWhatTheEditingStepsWrite) {
  // Each script runs on the document and on two writers, one keeping its bytes and one handing
  // them to a sink.
  struct Case {
    const char* name;
    std::vector<std::u16string> script;
  };
  // Long values with escapes in the middle; the wide one mixes three-byte UTF-8 characters, an
  // ampersand and a surrogate pair.
  const std::u16string longAscii = std::u16string(1000, u'a') + u"<&>\"'" + std::u16string(100, u'b');
  const std::u16string longWide = std::u16string(100, u'\u4E2D') + u"&\U0001F600" + std::u16string(100, u'z');
  const Case cases[] = {
      {"one empty root", {u"A r"}},
      {"root with attributes", {u"A r", u"S a 1", u"S b x"}},
      {"children and siblings", {u"A r", u"E", u"A a", u"A b", u"S n -7", u"A c", u"L"}},
      {"an entered element left without children", {u"A r", u"S a 1", u"E", u"L", u"A s"}},
      {"deep, then back up and on", {u"A r", u"E", u"A a", u"E", u"A b", u"E", u"A c", u"S v <&>\"'", u"L", u"L",
                                      u"A d", u"E", u"L", u"L", u"A e"}},
      {"a list as the profile writes it", {u"A List", u"S SizeOfView 6", u"S Cycles 1", u"E", u"A x", u"S ID 0",
                                           u"S t1 <50 ms>", u"E", u"A List", u"S SizeOfView 6", u"E", u"L", u"L",
                                           u"A x", u"S ID 1", u"S t1 A Down", u"E", u"A List", u"E", u"L", u"L",
                                           u"L"}},
      {"values beyond ASCII", {u"A r", u"S a \uD55C\uAE00 \u4E2D\u6587 \u00E9", u"S p <\U0001F600&>\U0001F600"}},
      // Each unit of a pair alone, at either end of a value and beside an
      // escape: the bytes the whole text's conversion gives them.
      {"unpaired units", {u"A r", u"S h x\xD83D", u"S l \xDE00" u"y", u"S m \xDE00\xD83D", u"S n \xD83D<",
                          u"S o >\xDE00", u"S q \xD83D"}},
      {"names beyond ASCII", {u"A \uC694\uC18C", u"S \uC774\uB984 v", u"E", u"A \u5B50", u"E", u"A b", u"L", u"L"}},
      {"values larger than the room the buffer keeps", {u"A r", u"S a " + longAscii, u"S w " + longWide}},
  };
  const std::string decl = platform::WideToUtf8(kDecl);
  for (const Case& c : cases) {
    CXmlDocument doc(kDecl);
    XmlWriter writer;
    writer.AppendRaw(decl);
    // The same, handed on in pieces of whole multiples of 16 bytes, but the last.
    std::string pieces;
    std::vector<std::size_t> sizes;
    // The sink appends every piece and records its size; returning true accepts it.
    XmlWriter handing(
        [&](std::string_view p) {
          pieces += p;
          sizes.push_back(p.size());
          return true;
        },
        16);
    handing.AppendRaw(decl);
    for (const std::u16string& step : c.script) {
      // Drops the step letter and its blank; the min keeps one-letter steps such as "E" from
      // running past the end.
      const std::u16string_view rest = std::u16string_view(step).substr(std::min<size_t>(2, step.size()));
      // Only the first blank splits name from value, so values may hold blanks; for A, E and L
      // steps the split is not used.
      const size_t blank = rest.find(u' ');
      switch (step[0]) {
        case u'A':
          doc.AppendElement(rest);
          EXPECT_TRUE(writer.AppendElement(rest)) << c.name;
          handing.AppendElement(rest);
          break;
        case u'S':
          // The document sets the attribute by record index on its current element, while the
          // writers set it on the element they last appended.
          doc.SetAttribute(doc.m_nCurrent, rest.substr(0, blank), rest.substr(blank + 1));
          EXPECT_TRUE(writer.SetAttribute(rest.substr(0, blank), rest.substr(blank + 1))) << c.name;
          handing.SetAttribute(rest.substr(0, blank), rest.substr(blank + 1));
          break;
        case u'E':
          doc.EnterElement();
          writer.EnterElement();
          handing.EnterElement();
          break;
        default:
          doc.LeaveElement();
          writer.LeaveElement();
          handing.LeaveElement();
      }
    }
    // The document's text in UTF-8 is what its save writes, and is the reference for both writers.
    const std::string saved = platform::WideToUtf8(doc.m_strText);
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(writer.Bytes(), saved) << c.name;
    EXPECT_TRUE(handing.Finish());
    // Everything went to the sink, so the handing writer keeps nothing after Finish.
    EXPECT_EQ(handing.Bytes(), "") << c.name;
    EXPECT_EQ(pieces, saved) << c.name;
    ASSERT_FALSE(sizes.empty()) << c.name;
    // The last piece may be of any size; every piece before it must be a whole multiple of 16
    // bytes.
    sizes.pop_back();
    for (const std::size_t size : sizes) EXPECT_EQ(size % 16, 0u) << c.name;
  }
}

// Attributes copied from an earlier element read as if set again; a sink
// that refuses a piece ends the writing.
TEST(XmlWriter, CopiedAttributesAndARefusingSink) {
  int taken = 0;
  // The sink accepts the first piece (taken becomes 1) and refuses every later one; with a size of
  // 1 each finished element goes out as soon as it is done.
  XmlWriter writer([&taken](std::string_view) { return ++taken < 2; }, 1);
  ASSERT_TRUE(writer.AppendElement(u"a"));
  ASSERT_TRUE(writer.SetAttribute(u"n", 1));
  ASSERT_TRUE(writer.SetAttribute(u"v", u"<&>"));
  // The text of the attributes written so far on the current element, with leading blanks and
  // escapes.
  const std::string attributes(writer.WrittenAttributes());
  EXPECT_EQ(attributes, " n=\"1\" v=\"&lt;&amp;&gt;\"");
  ASSERT_TRUE(writer.AppendElement(u"b"));  // hands on the first element
  ASSERT_TRUE(writer.CopyAttributes(attributes));
  EXPECT_EQ(writer.WrittenAttributes(), attributes);
  // b is not finished yet, so its start tag and copied attributes are still held.
  EXPECT_EQ(writer.Bytes(), "<b" + attributes);
  // Appending c hands on b, the second piece, which the sink refuses; the writer then keeps
  // failing, and Finish calls the sink no more, so taken stays 2.
  EXPECT_FALSE(writer.AppendElement(u"c"));  // the second piece is refused
  EXPECT_FALSE(writer.Finish());
  EXPECT_EQ(taken, 2);
}

}  // namespace
