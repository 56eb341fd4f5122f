// The parse: element index, tokenizer and nesting errors, the result log.

#include <gtest/gtest.h>

#include <string>

#include "app/xml/xml_document.h"

namespace {

// Checks that every record points at its "<" and its span ends at a ">".
void ExpectIndexConsistent(const CXmlDocument& doc) {
  const std::u16string& t = doc.m_strText;
  // Record 0 stands for the whole document, so its span must equal the text length.
  EXPECT_EQ(doc.Record(0).m_nSpan, static_cast<int>(t.size()));
  for (int i = 1; i < doc.RecordCount(); ++i) {
    const XmlElementRecord& r = doc.Record(i);
    ASSERT_GE(r.m_nOffset, 0) << i;
    // These bounds checks are ASSERTs so that a bad record stops the loop before the indexing
    // below reads outside the text.
    ASSERT_LT(r.m_nOffset + r.m_nSpan - 1, static_cast<int>(t.size())) << i;
    EXPECT_EQ(t[static_cast<size_t>(r.m_nOffset)], u'<') << i;
    EXPECT_EQ(t[static_cast<size_t>(r.m_nOffset + r.m_nSpan - 1)], u'>') << i;
    // The start tag's last character is its closing ">", so the element's offset plus the
    // start-tag length minus one must land on that ">".
    EXPECT_EQ(t[static_cast<size_t>(r.m_nOffset + r.m_nStartTagLen - 1)], u'>') << i;
  }
}

TEST(XmlParse, WellFormedDocumentIsIndexed) {
  CXmlDocument doc(u"<?xml version=\"1.0\"?>\r\n<a x=\"1\">\r\n<b/>\r\n<c>t</c>\r\n</a>\r\n");
  EXPECT_TRUE(doc.IsWellFormed());
  EXPECT_EQ(doc.m_strLog, u"");
  ASSERT_EQ(doc.RecordCount(), 4);
  const XmlElementRecord& a = doc.Record(1);
  EXPECT_EQ(doc.Record(0).m_nFirstChild, 1);
  // The declaration `<?xml version="1.0"?>` is 21 characters, and CRLF adds 2, so "<a" begins at
  // 23. The start tag `<a x="1">` is 9 characters and `</a>` is 4.
  EXPECT_EQ(a.m_nOffset, 23);
  EXPECT_EQ(a.m_nStartTagLen, 9);
  EXPECT_EQ(a.m_nEndTagLen, 4);
  EXPECT_EQ(a.m_nFirstChild, 2);
  EXPECT_EQ(doc.Record(2).m_nNext, 3);
  EXPECT_EQ(doc.Record(2).m_nPrev, 3);  // ring: the first child's previous is the last
  EXPECT_EQ(doc.Record(3).m_nPrev, 2);
  EXPECT_TRUE(doc.Record(2).m_nFlags & XML_RECORD_FIRST_CHILD);
  EXPECT_EQ(doc.Record(2).m_nLevel, 1);
  // `<b/>` is an empty-element tag, so it has no end tag.
  EXPECT_EQ(doc.Record(2).m_nEndTagLen, 0);
  // `<c>t</c>` is 3 + 1 + 4 = 8 characters.
  EXPECT_EQ(doc.Record(3).m_nSpan, 8);
  ExpectIndexConsistent(doc);
}

TEST(XmlParse, ErrorsAndTheirLogEntries) {
  struct Case {
    const char16_t* text;
    const char16_t* log;
  };
  // Each expected log is the concatenation of entries in the order they are written. A tokenizer
  // error can be followed by a nesting error, such as an unended start tag or a missing root.
  const Case cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", u"<no_root_element/>"},
      {u"<a><b></a>", u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
      {u"<a></b></a>", u"<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
      {u"<a/><b/>", u"<root_has_sibling/>"},
      {u"< a>", u"<first_tag_syntax offset=\"0\"/><no_root_element/>"},
      {u"<a><!-- x", u"<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
                     u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"},
      {u"<a><!x></a>", u"<exclamation_tag_syntax offset=\"3\"/>"},
      {u"<a><!-x></a>", u"<comment_tag_syntax offset=\"3\"/>"},
      {u"<a><![X></a>", u"<cdata_section_syntax offset=\"3\"/>"},
      {u"<!DOCTYPE a [<!X>]><a/>", u"<doctype_tag_syntax offset=\"0\"/>"},
      {u"<a x=\"1", u"<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/><no_root_element/>"},
      {u"<a></a", u"<unterminated_tag_syntax type=\"end_tag\" offset=\"3\"/>"
                  u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/>"},
      {u"<a/><", u"<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
      {u"<a/><?pi", u"<unterminated_tag_syntax type=\"processing_instruction\" offset=\"4\"/>"},
      {u"<a/><![CDATA[", u"<unterminated_tag_syntax type=\"cdata_section\" offset=\"4\"/>"},
      {u"<!DOCTYPE a [<!ENTITY x \">\">", u"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/>"
                                          u"<no_root_element/>"},
  };
  // In the unended_start_tag entries, offset is the unended tag's "<": 3 for b in "<a><b></a>",
  // and 0 for a.
  for (const Case& c : cases) {
    CXmlDocument doc(c.text);
    EXPECT_FALSE(doc.IsWellFormed());
    // Narrowing each char16_t to char is enough to name the failing case, because every case text
    // is ASCII.
    EXPECT_EQ(doc.m_strLog, c.log) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    ExpectIndexConsistent(doc);
  }
}

TEST(XmlParse, NodesThatAreNotElements) {
  CXmlDocument doc(
      u"<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a x CDATA \">\"><!-- > -->]>"
      u"<a x='>' y=\">\"><![CDATA[<b>]]><!-- <c> --><?pi <d>?>text</a>");
  // A ">" inside quoted attribute values, the internal subset, CDATA, comments and the processing
  // instruction does not end a tag. The "<b>", "<c>" and "<d>" inside them produce no records.
  EXPECT_TRUE(doc.IsWellFormed()) << std::string(doc.m_strLog.begin(), doc.m_strLog.end());
  // The two records are the document record and a.
  EXPECT_EQ(doc.RecordCount(), 2);
}

TEST(XmlParse, UnendedElementsGiveTheirChildrenToTheParent) {
  // b and c are unended; d (b's child) and e (c's child) become a's children.
  CXmlDocument doc(u"<a><b><d/><c><e/></a>");
  ASSERT_EQ(doc.RecordCount(), 6);
  EXPECT_EQ(doc.m_strLog,
            u"<unended_start_tag tagname=\"c\" offset=\"10\" offset2=\"18\"/>"
            u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"18\"/>");
  std::u16string order;
  // A next index of 0 ends the sibling walk; record 0 is the document record, which appears in no
  // sibling chain.
  for (int r = doc.Record(1).m_nFirstChild; r; r = doc.Record(r).m_nNext) {
    order += doc.GetElementName(r);
    EXPECT_EQ(doc.Record(r).m_nParent, 1);
  }
  // Each unended element is followed by its own former children, so b is followed by d and c by e,
  // all with parent a.
  EXPECT_EQ(order, u"bdce");
  // Siblings form a ring, so the first child's previous is e, which is record 5.
  EXPECT_EQ(doc.Record(doc.Record(1).m_nFirstChild).m_nPrev, 5);
  EXPECT_TRUE(doc.Record(2).m_nFlags & XML_RECORD_NO_END_TAG);
  // An unended element spans only its start tag, "<b>".
  EXPECT_EQ(doc.Record(2).m_nSpan, 3);
  EXPECT_EQ(doc.Record(1).m_nSpan, 21);
  ExpectIndexConsistent(doc);
}

TEST(XmlParse, EmptyElementTagRules) {
  CXmlDocument quoted(u"<a x=\">\"/>");
  EXPECT_TRUE(quoted.IsWellFormed());
  // The quoted ">" does not end the tag, so the span covers all 10 characters.
  EXPECT_EQ(quoted.Record(1).m_nSpan, 10);
  // The "/" ends the unquoted value: a plain start tag, left unended.
  CXmlDocument unquoted(u"<a x=b/>");
  EXPECT_FALSE(unquoted.IsWellFormed());
  EXPECT_TRUE(unquoted.Record(1).m_nFlags & XML_RECORD_NO_END_TAG);
  // With a space before it, "/>" closes the tag as an empty element.
  CXmlDocument spaced(u"<a x=b />");
  EXPECT_TRUE(spaced.IsWellFormed());
}

TEST(XmlParse, EmptyTextHasNoElementAndNoLog) {
  CXmlDocument doc;
  // An empty document is not well formed, yet it logs nothing, unlike the no_root_element case.
  EXPECT_FALSE(doc.IsWellFormed());
  EXPECT_EQ(doc.m_strLog, u"");
  EXPECT_FALSE(doc.SetText(u""));
}

TEST(XmlParse, IndexSpansBlocks) {
  std::u16string text = u"<r>";
  for (int i = 0; i < 65536; ++i) text += u"<e/>";
  text += u"</r>";
  CXmlDocument doc(text);
  EXPECT_TRUE(doc.IsWellFormed());
  // The 65538 records are 65536 e elements, r and the document record. This many records need a
  // second block.
  EXPECT_EQ(doc.RecordCount(), 65538);
  EXPECT_EQ(doc.m_index.BlockCount(), 2);
  // The last e follows "<r>" (3 characters) and the 65535 earlier `<e/>` tags of 4 characters
  // each.
  EXPECT_EQ(doc.Record(65537).m_nOffset, 3 + 65535 * 4);
  // The sibling ring still closes when it crosses the block boundary.
  EXPECT_EQ(doc.Record(doc.Record(1).m_nFirstChild).m_nPrev, 65537);
}

TEST(XmlParse, LongNamesAndTagsKeepTheirLengths) {
  const std::u16string name(2000, u'n');
  const std::u16string value(4200000, u'v');
  CXmlDocument doc(u"<" + name + u" a=\"" + value + u"\"></" + name + u">");
  EXPECT_TRUE(doc.IsWellFormed());
  // The end tag is "</" + 2000 + ">", which is 2003 characters.
  EXPECT_EQ(doc.Record(1).m_nEndTagLen, 2003);
  // The start tag adds "<", ` a="` and `">` to the name and value, 7 characters in all.
  EXPECT_EQ(doc.Record(1).m_nStartTagLen, 2000 + 4200000 + 7);
  ASSERT_TRUE(doc.FindNextElement(name));
  EXPECT_EQ(doc.GetAttribute(u"a").size(), value.size());
  doc.EnterElement();
  doc.AppendElement(u"c");
  // The 2011 characters are `">` (2), `<c/>` (4), CRLF (2) and the 2003-character end tag. The new
  // child goes before the parent's end tag and is followed by CRLF.
  EXPECT_EQ(doc.m_strText.substr(doc.m_strText.size() - 2011), u"\"><c/>\r\n</" + name + u">");
}

TEST(XmlParse, DeepNestingNeedsNoDeepStack) {
  const int depth = 200000;
  std::u16string open, close;
  for (int i = 0; i < depth; ++i) open += u"<n>";
  // Unended all the way down, then closed properly.
  CXmlDocument unended(open);
  // With no end tags, each of the 200000 `<n>` still gets a record, plus the document record.
  EXPECT_EQ(unended.RecordCount(), depth + 1);
  for (int i = 0; i < depth; ++i) close += u"</n>";
  CXmlDocument closed(open + close);
  EXPECT_TRUE(closed.IsWellFormed());
  // Many end tags that match nothing open: no scan of the whole stack each.
  std::u16string lone = open;
  for (int i = 0; i < depth; ++i) lone += u"</m>";
  CXmlDocument mismatched(lone);
  EXPECT_FALSE(mismatched.IsWellFormed());
}

TEST(XmlLog, EntriesAndLimit) {
  std::u16string log;
  // An empty string value is still written as an empty attribute.
  CXmlDocument::AddResult(log, u"read", std::u16string_view(u""), CXmlDocument::LOG_ENCODING | CXmlDocument::LOG_LENGTH, 5, -1);
  CXmlDocument::AddResult(log, u"nulls_removed", std::nullopt, CXmlDocument::LOG_COUNT, 2, -1);
  // With LOG_FIND, the earlier "read" entry is updated in place: its encoding becomes UTF-8 and no
  // new entry is added.
  CXmlDocument::AddResult(log, u"read", std::u16string_view(u"UTF-8"), CXmlDocument::LOG_FIND | CXmlDocument::LOG_ENCODING, -1, -1);
  // The msg value is escaped, so "<" becomes "&lt;".
  CXmlDocument::AddResult(log, u"file_error", std::u16string_view(u"a<b"), CXmlDocument::LOG_MSG | CXmlDocument::LOG_N, 2, -1);
  EXPECT_EQ(log, u"<read encoding=\"UTF-8\" length=\"5\"/><nulls_removed count=\"2\"/>"
                 u"<file_error msg=\"a&lt;b\" n=\"2\"/>");
  std::u16string full(1000, u' ');
  CXmlDocument::AddResult(full, u"bom", std::nullopt, 0, -1, -1);
  // A log that already holds 1000 characters takes no further entry.
  EXPECT_EQ(full.size(), 1000u);
}

}  // namespace
