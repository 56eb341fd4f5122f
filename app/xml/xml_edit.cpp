// Navigation, attribute reading and writing, appending elements.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/xml/xml_attr.h"
#include "app/xml/xml_document.h"
#include "app/xml/xml_tokenizer.h"
#include "platform/core/codepage.h"

namespace {

struct Entity {
  const char* name;
  char32_t code;
};

constexpr Entity kEntities[] = {
#include "app/xml/xml_entities.inc"
};

// Blank, tab, line feed, carriage return, "/", "=", ">" and "?", as one bit test.
constexpr uint64_t kAttrNameEnds = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r') |
                                   (1ull << '/') | (1ull << '=') | (1ull << '>') | (1ull << '?');

inline bool EndsAttrName(char16_t c) { return c < 64 && ((kAttrNameEnds >> c) & 1); }

// Index of the first unit at or after p that ends a name, or n. Names are
// mostly letters: eight units at a time are passed over while none of them
// is below 64, where every ending character lies.
int FindAttrNameEnd(const char16_t* t, int p, int n) {
#if defined(__SSE2__)
  // Units compared as unsigned: both sides shifted by 0x8000 for the signed compare.
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i limit = _mm_set1_epi16(static_cast<short>(64 ^ 0x8000));
  while (n - p >= 8) {
    const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p)), bias);
    unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi16(v, limit))) & 0x5555u;
    while (low != 0) {
      const int k = __builtin_ctz(low) >> 1;
      if (EndsAttrName(t[p + k])) return p + k;
      low &= low - 1;
    }
    p += 8;
  }
#endif
  while (p < n && !EndsAttrName(t[p])) ++p;
  return p;
}

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool NamesEqual(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The code point a reference name (between "&" and ";") stands for; 0 = none.
char32_t ResolveReference(std::u16string_view name) {
  if (name.empty()) return 0;
  if (name[0] == u'#') {
    std::u16string_view digits = name.substr(1);
    int base = 10;
    if (!digits.empty() && (digits[0] == u'x' || digits[0] == u'X')) {
      base = 16;
      digits = digits.substr(1);
    }
    if (digits.empty()) return 0;
    char32_t value = 0;
    for (char16_t c : digits) {
      int d;
      if (c >= u'0' && c <= u'9')
        d = c - u'0';
      else if (base == 16 && c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
      else if (base == 16 && c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
      else
        return 0;
      value = value * static_cast<char32_t>(base) + static_cast<char32_t>(d);
      if (value > 0x10FFFF) return 0;  // stays as written
    }
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    return value;
  }
  // The five that escaping writes, before the table.
  if (name == u"lt") return u'<';
  if (name == u"gt") return u'>';
  if (name == u"amp") return u'&';
  if (name == u"quot") return u'"';
  if (name == u"apos") return u'\'';
  char key[16];
  for (size_t i = 0; i < name.size(); ++i) key[i] = static_cast<char>(name[i]);
  key[name.size()] = 0;
  auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), key,
                             [](const Entity& e, const char* k) { return std::strcmp(e.name, k) < 0; });
  if (it != std::end(kEntities) && std::strcmp(it->name, key) == 0) return it->code;
  return 0;
}


// Runs of plain characters go in whole: values are written by the hundred thousand.
void AppendEscaped(std::u16string& out, std::u16string_view v) {
  size_t plain = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const char16_t* entity = XmlEscapeOf(v[i]);
    if (!entity) continue;
    out.append(v.data() + plain, i - plain);
    out += entity;
    plain = i + 1;
  }
  out.append(v.data() + plain, v.size() - plain);
}

}  // namespace

// ---------------------------------------------------------------------------
// Scanning a start tag

XmlAttrScanner::XmlAttrScanner(std::u16string_view text, int tagOffset) : text_(text) {
  const int n = static_cast<int>(text_.size());
  int p = SkipSpace(tagOffset + 1);
  p = FindAttrNameEnd(text_.data(), p, n);  // the tag name
  p_ = insertAt_ = p;
}

inline int XmlAttrScanner::SkipSpace(int p) const {
  const int n = static_cast<int>(text_.size());
  while (p < n && XmlIsSpace(text_[static_cast<size_t>(p)])) ++p;
  return p;
}

// A value token after "=": [start, end) without quotes; p moves past it.
inline void XmlAttrScanner::ReadValue(int& p, int& start, int& end) const {
  const int n = static_cast<int>(text_.size());
  const char16_t* t = text_.data();
  if (p < n && (t[p] == u'"' || t[p] == u'\'')) {
    const char16_t q = t[p];
    start = p + 1;
    int e = start;
    while (e < n && t[e] != q) ++e;
    end = e;
    p = e < n ? e + 1 : n;
  } else {
    start = p;
    while (p < n && !XmlIsSpace(t[p]) && t[p] != u'>') ++p;
    end = p;
  }
}

bool XmlAttrScanner::Next(Attr& attr) {
  const int n = static_cast<int>(text_.size());
  const char16_t* t = text_.data();
  int& p = p_;
  for (;;) {
    p = SkipSpace(p);
    if (p >= n) return false;
    const char16_t c = t[p];
    if (c == u'/' || c == u'>' || c == u'?') return false;
    if (c == u'=') {  // a value without a name
      p = SkipSpace(p + 1);
      int s, e;
      ReadValue(p, s, e);
      insertAt_ = p;
      continue;
    }
    const int nameStart = p;
    p = FindAttrNameEnd(t, p, n);
    const int nameEnd = p;
    insertAt_ = p;
    attr = Attr{};
    attr.nameOffset = nameStart;
    attr.nameLength = nameEnd - nameStart;
    attr.hit.found = true;
    int q = SkipSpace(p);
    if (q < n && t[q] == u'=') {
      q = SkipSpace(q + 1);
      const int replStart = q;
      int s, e;
      ReadValue(q, s, e);
      p = q;
      insertAt_ = p;
      attr.hit.valueOffset = s;
      attr.hit.valueLength = e - s;
      attr.hit.replaceOffset = replStart;
      attr.hit.replaceLength = q - replStart;
    } else {
      // Written without "=": its own name is its value.
      attr.hit.bare = true;
      attr.hit.valueOffset = nameStart;
      attr.hit.valueLength = nameEnd - nameStart;
      attr.hit.replaceOffset = nameEnd;
      attr.hit.replaceLength = 0;
    }
    return true;
  }
}

XmlAttrHit XmlScanAttribute(std::u16string_view text, int tagOffset, std::u16string_view name,
                            bool ignoreCase) {
  XmlAttrScanner scan(text, tagOffset);
  XmlAttrScanner::Attr attr;
  while (scan.Next(attr)) {
    const std::u16string_view attrName =
        text.substr(static_cast<size_t>(attr.nameOffset), static_cast<size_t>(attr.nameLength));
    if (NamesEqual(attrName, name, ignoreCase)) {
      attr.hit.insertAt = scan.InsertAt();
      return attr.hit;
    }
  }
  XmlAttrHit none;
  none.insertAt = scan.InsertAt();
  return none;
}

std::u16string CXmlDocument::DecodeValue(std::u16string_view v) {
  size_t amp = v.find(u'&');
  if (amp == std::u16string_view::npos) return std::u16string(v);
  // No room asked for up front: most values decode to a few units and then
  // fit in the string itself.
  std::u16string out;
  size_t i = 0;  // what is not yet in out
  // The text between references goes in whole: macros hold 10^5 escaped values.
  for (; amp != std::u16string_view::npos; amp = v.find(u'&', i)) {
    out.append(v.data() + i, amp - i);
    i = amp + 1;
    // A reference: at most 9 ASCII characters and then ";".
    size_t j = i;
    while (j < v.size() && j - i < 10 && v[j] != u';' && v[j] < 0x80) ++j;
    if (j < v.size() && v[j] == u';' && j - i <= 9) {
      const char32_t cp = ResolveReference(v.substr(i, j - i));
      if (cp != 0) {
        platform::AppendCodePoint(out, cp);
        i = j + 1;
        continue;
      }
    }
    out += u'&';  // not a reference: kept as written
  }
  out.append(v.data() + i, v.size() - i);
  return out;
}

std::u16string CXmlDocument::EscapeValue(std::u16string_view v) {
  std::u16string out;
  out.reserve(v.size() + 8);
  AppendEscaped(out, v);
  return out;
}

// ---------------------------------------------------------------------------
// Navigation

std::u16string CXmlDocument::GetElementName(int record) const {
  if (record <= 0 || record >= m_nNextFree) return {};
  const size_t n = m_strText.size();
  size_t p = static_cast<size_t>(m_index[record].m_nOffset) + 1;
  size_t s = std::min(p, n);
  while (p < n && !XmlEndsName(m_strText[p])) ++p;
  return m_strText.substr(s, std::min(p, n) - s);
}

bool CXmlDocument::FindNextElement(std::u16string_view name) {
  int candidate = m_nCurrent != 0 ? m_index[m_nCurrent].m_nNext : m_index[m_nParent].m_nFirstChild;
  const size_t n = m_strText.size();
  const char16_t* const t = m_strText.data();
  // The element's name is `name` when the text there begins with it and the
  // name ends right after: compared in place, without measuring the name.
  const auto named = [&](size_t s) {
    if (n - s < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (t[s + i] != name[i]) return false;
    return s + name.size() == n || XmlEndsName(t[s + name.size()]);
  };
  while (candidate != 0) {
    if (named(std::min(static_cast<size_t>(m_index[candidate].m_nOffset) + 1, n))) {
      m_nCurrent = candidate;
      m_nParent = m_index[candidate].m_nParent;
      m_nChild = 0;
      m_nNodeKind = 1;
      return true;
    }
    candidate = m_index[candidate].m_nNext;
  }
  return false;
}

void CXmlDocument::EnterElement() {
  if (m_nCurrent == 0 || m_nNodeKind != 1) return;
  m_nParent = m_nCurrent;
  m_nCurrent = m_nChild;
  m_nChild = 0;
  m_nNodeKind = m_nCurrent != 0 ? 1 : 0;
}

bool CXmlDocument::LeaveElement() {
  if (m_nParent == 0) return false;
  m_nChild = m_nCurrent;
  m_nCurrent = m_nParent;
  m_nParent = m_index[m_nCurrent].m_nParent;
  m_nNodeKind = 1;
  return true;
}

// ---------------------------------------------------------------------------
// Attributes

std::u16string CXmlDocument::GetAttribute(std::u16string_view name) const {
  if (m_nCurrent <= 0 || m_nCurrent >= m_nNextFree) return {};
  XmlAttrHit hit = XmlScanAttribute(m_strText, m_index[m_nCurrent].m_nOffset, name, false);
  if (!hit.found) return {};
  return DecodeValue(std::u16string_view(m_strText).substr(static_cast<size_t>(hit.valueOffset),
                                                           static_cast<size_t>(hit.valueLength)));
}

XmlAttributes CXmlDocument::GetAttributes() const {
  XmlAttributes all;
  if (m_nCurrent <= 0 || m_nCurrent >= m_nNextFree) return all;
  const std::u16string_view text(m_strText);
  const int tag = m_index[m_nCurrent].m_nOffset;
  // A tag in the form this library writes (the name, then ` name="value"`
  // each, up to "/" or ">") is read straight, to the result the general scan
  // gives; at anything else that scan reads the tag from its start.
  const auto readPlain = [&]() {
    const char16_t* const t = text.data();
    const int n = static_cast<int>(text.size());
    int p = FindAttrNameEnd(t, tag + 1, n);
    if (p == tag + 1) return false;
    for (;;) {
      if (p >= n) return false;
      if (t[p] == u'/' || t[p] == u'>') {
        all.m_scanned = text.substr(static_cast<std::size_t>(tag), static_cast<std::size_t>(p + 1 - tag));
        return true;
      }
      if (t[p] != u' ') return false;
      const int name = p + 1;
      const int nameEnd = FindAttrNameEnd(t, name, n);
      if (nameEnd == name || n - nameEnd < 2 || t[nameEnd] != u'=' || t[nameEnd + 1] != u'"') return false;
      const int value = nameEnd + 2;
      const int close = static_cast<int>(XmlFindUnit(t + value, t + n, u'"') - t);
      if (close >= n) return false;
      all.Add({t + name, t + value, nameEnd - name, close - value});
      p = close + 1;
    }
  };
  if (readPlain()) return all;
  all = XmlAttributes{};
  XmlAttrScanner scan(text, tag);
  XmlAttrScanner::Attr attr;
  while (scan.Next(attr)) {
    all.Add({text.data() + attr.nameOffset, text.data() + attr.hit.valueOffset, attr.nameLength,
             attr.hit.valueLength});
  }
  const auto end = static_cast<std::size_t>(scan.Position());
  const auto from = static_cast<std::size_t>(tag);
  if (end < text.size()) all.m_scanned = text.substr(from, end + 1 - from);
  return all;
}

std::optional<std::u16string_view> XmlAttributes::Find(std::u16string_view name) const {
  // The first of that name, as a scan for it finds.
  const auto match = [&](const Entry& e) -> std::optional<std::u16string_view> {
    // Names of one tag mostly differ in length already.
    if (static_cast<size_t>(e.nameLength) != name.size() ||
        std::memcmp(e.name, name.data(), name.size() * sizeof(char16_t)) != 0)
      return std::nullopt;
    return std::u16string_view(e.value, static_cast<size_t>(e.valueLength));
  };
  for (std::size_t i = 0; i < m_count; ++i) {
    if (auto v = match(m_first[i])) return v;
  }
  for (const Entry& e : m_more) {
    if (auto v = match(e)) return v;
  }
  return std::nullopt;
}

std::u16string XmlAttributes::Get(std::u16string_view name) const {
  const std::optional<std::u16string_view> value = Find(name);
  return value ? CXmlDocument::DecodeValue(*value) : std::u16string();
}

bool CXmlDocument::SetAttribute(int record, std::u16string_view name, std::u16string_view value) {
  if (m_nNodeKind != 1 || record <= 0 || record >= m_nNextFree) return false;
  XmlAttrHit hit = XmlScanAttribute(m_strText, m_index[record].m_nOffset, name, false);
  // Built in a buffer the document keeps: a profile sets hundreds of
  // thousands of attributes.
  std::u16string& insert = m_strScratch;
  insert.clear();
  int at, replaced;
  if (hit.found) {
    if (hit.bare) insert = u"=";
    insert += u'"';
    AppendEscaped(insert, value);
    insert += u'"';
    at = hit.replaceOffset;
    replaced = hit.replaceLength;
  } else {
    insert = u" ";
    insert += name;
    insert += u"=\"";
    AppendEscaped(insert, value);
    insert += u'"';
    at = hit.insertAt;
    replaced = 0;
  }
  const int delta = static_cast<int>(insert.size()) - replaced;
  if (m_strText.size() + insert.size() > static_cast<size_t>(INT32_MAX) - 64) return false;
  Replace(at, replaced, insert);
  XmlElementRecord& R = m_index[record];
  R.m_nStartTagLen += delta;
  R.m_nSpan += delta;
  ShiftBehind(record, delta);
  return true;
}

bool CXmlDocument::SetAttribute(int record, std::u16string_view name, int value) {
  char digits[16];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  char16_t wide[16];
  const std::size_t n = static_cast<std::size_t>(end - digits);
  std::copy(digits, end, wide);
  return SetAttribute(record, name, std::u16string_view(wide, n));
}

// ---------------------------------------------------------------------------
// Appending

void CXmlDocument::Replace(int offset, int length, std::u16string_view with) {
  const size_t n = m_strText.size();
  size_t at = std::min(static_cast<size_t>(std::max(offset, 0)), n);
  size_t len = std::min(static_cast<size_t>(std::max(length, 0)), n - at);
  m_strText.replace(at, len, with);
}

int CXmlDocument::LastChild(int record) const {
  int first = m_index[record].m_nFirstChild;
  return first != 0 ? m_index[first].m_nPrev : 0;
}

void CXmlDocument::ShiftDescendants(int root, int delta) {
  int x = m_index[root].m_nFirstChild;
  while (x != 0) {
    m_index[x].m_nOffset += delta;
    if (m_index[x].m_nFirstChild != 0) {
      x = m_index[x].m_nFirstChild;
      continue;
    }
    while (x != root && m_index[x].m_nNext == 0) x = m_index[x].m_nParent;
    if (x == root) break;
    x = m_index[x].m_nNext;
  }
}

void CXmlDocument::ShiftBehind(int record, int delta) {
  if (delta == 0) return;
  ShiftDescendants(record, delta);
  int x = record;
  while (x != 0) {
    for (int s = m_index[x].m_nNext; s != 0; s = m_index[s].m_nNext) {
      m_index[s].m_nOffset += delta;
      ShiftDescendants(s, delta);
    }
    x = m_index[x].m_nParent;
    m_index[x].m_nSpan += delta;
  }
}

bool CXmlDocument::AppendElement(std::u16string_view name) { return AppendElementImpl(name, false); }

bool CXmlDocument::AppendElementImpl(std::u16string_view name, bool logEntry) {
  if (m_strText.size() + name.size() > static_cast<size_t>(INT32_MAX) - 1024) return false;
  std::u16string element = u"<";
  element += name;
  element += u"/>";
  const int p = m_nParent;
  int r = m_nCurrent;
  const int rec = TakeRecord();  // may move the last block: take before holding references
  {
    XmlElementRecord& N = m_index[rec];
    N.m_nSpan = static_cast<int>(element.size());
    N.m_nStartTagLen = N.m_nSpan;
  }
  if (!logEntry) element += u"\r\n";

  const int len = static_cast<int>(m_strText.size());
  XmlElementRecord& P = m_index[p];
  const int tagEnd = P.m_nOffset + P.m_nStartTagLen;
  const bool widen = p != 0 && P.m_nStartTagLen == P.m_nSpan && P.m_nStartTagLen >= 3 &&
                     tagEnd <= len && m_strText[static_cast<size_t>(tagEnd - 2)] == u'/' &&
                     m_strText[static_cast<size_t>(tagEnd - 1)] == u'>';
  int delta;
  if (widen) {
    // "<p/>" becomes "<p>", the new element, "</p>", each on its own line.
    const std::u16string parentName = GetElementName(p);
    std::u16string insert = u">\r\n";
    insert += element;
    insert += u"</";
    insert += parentName;
    Replace(tagEnd - 2, 1, insert);
    m_index[rec].m_nOffset = P.m_nOffset + P.m_nStartTagLen + 1;
    P.m_nStartTagLen -= 1;
    P.m_nEndTagLen = static_cast<int>(parentName.size()) + 3;
    delta = static_cast<int>(insert.size()) - 1;
    r = 0;
  } else {
    int at = r != 0 ? m_index[r].m_nOffset + m_index[r].m_nSpan
                    : P.m_nOffset + P.m_nSpan - P.m_nEndTagLen;
    at = std::clamp(at, 0, len);
    // A parent that the parse left without an end tag ends with its last
    // element: the line break goes before the new one, so that the parent's
    // span still ends at a ">" and covers all it holds.
    const bool breakBefore = !logEntry && p != 0 && P.m_nEndTagLen == 0;
    if (!logEntry && !breakBefore) {
      // Past white space up to the next tag.
      int q = at;
      while (q < len && XmlIsSpace(m_strText[static_cast<size_t>(q)])) ++q;
      if (q == len || m_strText[static_cast<size_t>(q)] == u'<') at = q;
    }
    if (r == 0) r = LastChild(p);
    if (breakBefore) element = u"\r\n" + element.substr(0, element.size() - 2);
    Replace(at, 0, element);
    m_index[rec].m_nOffset = at + (breakBefore ? 2 : 0);
    delta = static_cast<int>(element.size());
  }

  XmlElementRecord& N = m_index[rec];
  N.m_nParent = p;
  N.m_nLevel = p != 0 ? m_index[p].m_nLevel + 1 : 0;
  if (r == 0) {
    m_index[p].m_nFirstChild = rec;
    N.m_nPrev = rec;
    N.m_nNext = 0;
    N.m_nFlags |= XML_RECORD_FIRST_CHILD;
  } else {
    XmlElementRecord& R = m_index[r];
    N.m_nNext = R.m_nNext;
    N.m_nPrev = r;
    R.m_nNext = rec;
    if (N.m_nNext != 0)
      m_index[N.m_nNext].m_nPrev = rec;
    else
      m_index[m_index[p].m_nFirstChild].m_nPrev = rec;
  }
  ShiftBehind(rec, delta);
  m_nParent = p;
  m_nCurrent = rec;
  m_nChild = 0;
  m_nNodeKind = 1;
  return true;
}
