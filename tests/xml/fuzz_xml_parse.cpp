// Untrusted text through the parse, navigation and edits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"

// A failed check aborts the process, so the fuzzer keeps the input as a crash; the message names
// the line and the failed expression.
#define Check(ok)                                                   \
  do {                                                              \
    if (!(ok)) {                                                    \
      std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #ok); \
      std::abort();                                                 \
    }                                                               \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte and is skipped.
  if (size == 0) return 0;
  // The selector byte is left out of the text.
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // The first byte chooses how the rest becomes text.
  std::u16string text = (data[0] & 1) ? platform::BytesToWide(platform::CP_UTF16LE, bytes)
                                      : platform::Utf8ToWide(bytes);
  CXmlDocument doc(text);
  const int n = static_cast<int>(doc.m_strText.size());
  // Record 0 is skipped; every other record must lie inside the text, start at a '<', keep its
  // start tag within its span and name a parent with a lower index, so each parent comes before
  // its children.
  for (int i = 1; i < doc.RecordCount(); ++i) {
    const XmlElementRecord& r = doc.Record(i);
    Check(r.m_nOffset >= 0 && r.m_nSpan > 0 && r.m_nOffset + r.m_nSpan <= n);
    Check(doc.m_strText[static_cast<size_t>(r.m_nOffset)] == u'<');
    Check(r.m_nStartTagLen > 0 && r.m_nStartTagLen <= r.m_nSpan);
    Check(r.m_nParent >= 0 && r.m_nParent < i);
  }

  // Walk the whole tree by the public operations, reading attributes.
  int steps = 0;
  doc.ResetPosition();
  for (;;) {
    // The cap ends the walk even if the navigation were to loop.
    if (++steps > 100000) break;
    // The next element is the sibling after the current one or, with none current, the parent's
    // first child.
    int next = doc.m_nCurrent ? doc.Record(doc.m_nCurrent).m_nNext : doc.Record(doc.m_nParent).m_nFirstChild;
    if (next) {
      // Searching by that element's own name must succeed.
      Check(doc.FindNextElement(doc.GetElementName(next)));
      (void)doc.GetAttribute(u"a");
      if (doc.Record(doc.m_nCurrent).m_nFirstChild) {
        const int here = doc.m_nCurrent;
        // Entering must make the element just entered the parent.
        doc.EnterElement();
        Check(doc.m_nParent == here);
      }
      continue;
    }
    // With no next element the walk climbs a level; a failed leave at the top ends it.
    if (!doc.LeaveElement()) break;
  }

  // A few edits where the walk ended and at the top.
  if (doc.m_nCurrent) doc.SetAttribute(doc.m_nCurrent, u"x", u"<&>\"'");
  // These edits run on the document as the walk left it: append, set a numeric attribute, then
  // append a child inside and leave again.
  doc.AppendElement(u"n");
  doc.SetAttribute(doc.m_nCurrent, u"v", 1);
  doc.EnterElement();
  doc.AppendElement(u"c");
  doc.LeaveElement();
  (void)doc.GetAttribute(u"v");
  return 0;
}
