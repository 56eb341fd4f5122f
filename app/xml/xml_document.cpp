/*
 * Keeps an index of elements beside the held UTF-16 text and rebuilds it on each SetText. The
 * index stores records in fixed blocks that Grow and EnsureCapacity enlarge one block at a time.
 * ParseText walks the tokenizer's nodes with a stack of open elements, links each start tag as the
 * last child of the innermost open one, matches end tags by name and closes skipped elements as
 * unended. Faults are marked in record 0's flags and logged through AddResult, which parses the
 * log text as a quiet scratch document and appends one empty element to it.
 */
#include "app/xml/xml_document.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

#include "app/xml/xml_tokenizer.h"

// ---------------------------------------------------------------------------
// Element index

void XmlElementIndex::Grow(int n) {
  if (n <= m_nCapacity) return;
  // Records already in a last block that is not full; for example, capacity 65,636 gives block 1
  // holding 100.
  const int partial = m_nCapacity % kBlockRecords;
  if (m_nCapacity > 0 && partial != 0) {
    // Grow the partial last block, at most to a full block.
    const int block = m_nCapacity / kBlockRecords;
    // With n = 66,036 the block is rebuilt at 500 records and its 100 records are copied over.
    // Only this last block moves; earlier blocks keep their addresses.
    const int size = std::min(n - block * kBlockRecords, kBlockRecords);
    auto grown = std::make_unique_for_overwrite<XmlElementRecord[]>(static_cast<size_t>(size));
    std::memcpy(grown.get(), m_blocks[static_cast<size_t>(block)].get(),
                static_cast<size_t>(partial) * sizeof(XmlElementRecord));
    m_blocks[static_cast<size_t>(block)] = std::move(grown);
    m_nCapacity = block * kBlockRecords + size;
    return;
  }
  // The last block is full (or there is none), so a new block is added, sized to what n still
  // needs, up to 65,536.
  const int block = m_nCapacity / kBlockRecords;
  if (static_cast<size_t>(block) >= m_blocks.size()) {
    // Reserving twice the table's size keeps block-table growth amortised.
    m_blocks.reserve(static_cast<size_t>(2 * block + 4));
  }
  const int size = std::min(n - block * kBlockRecords, kBlockRecords);
  m_blocks.push_back(std::make_unique_for_overwrite<XmlElementRecord[]>(static_cast<size_t>(size)));
  m_nCapacity += size;
}

// Grow adds at most one block per call, so this loops; from 0 to 150,000 it goes 65,536, then
// 131,072, then 150,000.
void XmlElementIndex::EnsureCapacity(int n) {
  while (m_nCapacity < n) Grow(n);
}

void XmlElementIndex::Release() {
  // With capacity 0, IsWellFormed reports false until a parse takes room again.
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_nCapacity = 0;
}

// ---------------------------------------------------------------------------
// Construction and parse

namespace {

// Largest text the 32-bit offsets of the index can address.
constexpr size_t kMaxText = static_cast<size_t>(INT_MAX) - 64;
// Room reserved for the index before a parse: one element per this many
// characters is about what data files hold (a profile has one per 70, the
// shared MIME database one per 55). Records are not written until taken, so
// room left over costs address space only.
constexpr size_t kCharsPerElementEstimate = 32;

// Element names are short: compared in place rather than through memcmp.
bool SameText(const char16_t* a, int alen, const char16_t* b, int blen) {
  if (alen != blen) return false;
  for (int i = 0; i < alen; ++i)
    if (a[i] != b[i]) return false;
  return true;
}


// An open element's record and where its name lies in the text, so end tags can be compared
// without copying.
struct OpenElement {
  int record;
  int nameOffset;
  int nameLength;
};

struct ViewHash {
  size_t operator()(std::u16string_view v) const { return std::hash<std::u16string_view>()(v); }
};

}  // namespace

// Even the empty document is parsed, so record 0 exists.
CXmlDocument::CXmlDocument() { SetText(); }

CXmlDocument::CXmlDocument(std::u16string_view text) { SetText(text); }

CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::SetText() {
  m_strText.clear();
  // Only the no-text form frees the blocks; SetText(text) keeps them for the next parse.
  m_index.Release();
  m_strLog.clear();
  return ParseText();
}

bool CXmlDocument::SetText(std::u16string_view text) {
  m_strText.assign(text);
  m_strLog.clear();
  return ParseText();
}

void CXmlDocument::ResetPosition() {
  m_nParent = 0;
  m_nCurrent = 0;
  m_nChild = 0;
  m_nNodeKind = 0;
}

// Grows by half, at least 8 (capacity 8 becomes 16, 100 becomes 150).
int CXmlDocument::TakeRecord() {
  if (m_nNextFree >= m_index.Capacity()) {
    int cap = m_index.Capacity();
    m_index.EnsureCapacity(cap + std::max(cap / 2, 8));
  }
  int n = m_nNextFree++;
  // Blocks are allocated without initialisation, so every record taken is zeroed here.
  m_index[n] = XmlElementRecord{};
  return n;
}

void CXmlDocument::Log(std::u16string_view entry, std::optional<std::u16string_view> value,
                       int flags, int number1, int number2) {
  // The quiet flag stops a log's scratch document from logging into itself.
  if (!m_bQuiet) AddResult(m_strLog, entry, value, flags, number1, number2);
}

bool CXmlDocument::ParseText() {
  ResetPosition();
  // Record 0 is the document, so elements start at 1. The room reserved is len / 32 + 8; for
  // example, 3,200 characters gives 108 records.
  m_nNextFree = 1;
  const size_t len = m_strText.size();
  m_index.EnsureCapacity(static_cast<int>(std::min(len, kMaxText) / kCharsPerElementEstimate) + 8);
  m_index[0] = XmlElementRecord{};
  // Empty text leaves record 0 without a first child, which IsWellFormed rejects.
  if (len == 0) return IsWellFormed();
  if (len > kMaxText) {
    // Too long for the index's offsets: no element is indexed.
    m_index[0].m_nFlags |= XML_RECORD_NOT_WELL_FORMED;
    return IsWellFormed();
  }

  const int n = static_cast<int>(len);
  const char16_t* t = m_strText.data();
  XmlTokenizer tok(m_strText);
  std::vector<OpenElement> stack;
  stack.reserve(7);
  // Built only once an end tag does not close the innermost element: the open
  // depths per name, so that mismatched end tags cost no scan of the stack.
  std::unordered_map<std::u16string_view, std::vector<int>, ViewHash> depths;
  // The map stays unbuilt while end tags close the innermost element, which is the usual case.
  bool haveDepths = false;
  int parent = 0;
  int root = 0;

  auto nameOf = [&](const OpenElement& e) {
    return std::u16string_view(t + e.nameOffset, static_cast<size_t>(e.nameLength));
  };
  // Siblings are linked forward through m_nNext, and the first child's m_nPrev holds the last
  // child, so appending costs the same at any length. With children A and B: A.next = B, A.prev =
  // B, B.prev = A, B.next = 0.
  auto linkLast = [&](int p, int rec) {
    XmlElementRecord& P = m_index[p];
    XmlElementRecord& R = m_index[rec];
    R.m_nParent = p;
    if (P.m_nFirstChild == 0) {
      P.m_nFirstChild = rec;
      R.m_nPrev = rec;
      R.m_nFlags |= XML_RECORD_FIRST_CHILD;
    } else {
      XmlElementRecord& F = m_index[P.m_nFirstChild];
      int last = F.m_nPrev;
      m_index[last].m_nNext = rec;
      R.m_nPrev = last;
      F.m_nPrev = rec;
    }
  };
  // Keeps the per-name depth lists in step with the stack once they exist.
  auto popStack = [&]() {
    if (haveDepths) {
      auto it = depths.find(nameOf(stack.back()));
      if (it != depths.end() && !it->second.empty()) it->second.pop_back();
    }
    stack.pop_back();
  };
  // Closes every element above stack depth d as unended. Their children move
  // up, in document order, to the element at depth d (or the top level), in
  // one pass so that no element moves twice. slash: offset for "offset2".
  auto unendAbove = [&](int d, int slash) {
    int top = static_cast<int>(stack.size()) - 1;
    if (top <= d) return;
    m_index[0].m_nFlags |= XML_RECORD_NOT_WELL_FORMED;
    const int target = d >= 0 ? stack[static_cast<size_t>(d)].record : 0;
    bool error = false;
    for (int k = top; k > d; --k) {
      const OpenElement& e = stack[static_cast<size_t>(k)];
      XmlElementRecord& R = m_index[e.record];
      if (R.m_nFlags & XML_RECORD_ERROR) {
        error = true;
        R.m_nFlags &= ~XML_RECORD_ERROR;
      }
      R.m_nEndTagLen = 0;
      R.m_nSpan = R.m_nStartTagLen;
      R.m_nFlags |= XML_RECORD_NO_END_TAG;
      Log(u"unended_start_tag", nameOf(e), 0, R.m_nOffset, slash);
    }
    // The first unended element is the target's last child; the children of
    // each unended element follow it, the next unended element among them.
    int tail = stack[static_cast<size_t>(d + 1)].record;
    for (int k = d + 1; k <= top; ++k) {
      XmlElementRecord& U = m_index[stack[static_cast<size_t>(k)].record];
      int c = U.m_nFirstChild;
      U.m_nFirstChild = 0;
      while (c != 0) {
        XmlElementRecord& C = m_index[c];
        C.m_nParent = target;
        C.m_nFlags &= ~XML_RECORD_FIRST_CHILD;
        m_index[tail].m_nNext = c;
        C.m_nPrev = tail;
        tail = c;
        c = C.m_nNext;
      }
    }
    m_index[tail].m_nNext = 0;
    XmlElementRecord& T = m_index[target];
    // The first child's m_nPrev must point at the new last child. With d = -1 the target is record
    // 0, whose first child is the root.
    m_index[T.m_nFirstChild].m_nPrev = tail;
    // An error found inside an unended element is moved to the element that takes its children.
    if (error) T.m_nFlags |= XML_RECORD_ERROR;
    while (static_cast<int>(stack.size()) - 1 > d) popStack();
  };

  int pos = 0;
  for (;;) {
    if (pos < n && t[pos] != u'<') {
      pos = tok.FindLess(pos);  // text and white space belong to the text only
    }
    XmlNode node = tok.Next(pos);
    if (node.kind == XML_NODE_END) break;
    pos = node.offset + node.length;
    switch (node.kind) {
      case XML_NODE_START_TAG: {
        int rec = TakeRecord();
        if (root == 0) root = rec;
        linkLast(parent, rec);
        XmlElementRecord& R = m_index[rec];
        // Depth of the stack plus record 0's level, which ResetPosition leaves at 0.
        R.m_nLevel = static_cast<int>(stack.size()) + m_index[0].m_nLevel;
        R.m_nOffset = node.offset;
        R.m_nStartTagLen = node.length;
        if (node.emptyElement) {
          // An empty-element tag is never pushed, so it cannot take children or match an end tag.
          R.m_nSpan = node.length;
        } else {
          if (haveDepths)
            depths[std::u16string_view(t + node.nameOffset, static_cast<size_t>(node.nameLength))]
                .push_back(static_cast<int>(stack.size()));
          stack.push_back({rec, node.nameOffset, node.nameLength});
          parent = rec;
        }
        break;
      }
      case XML_NODE_END_TAG: {
        const char16_t* name = t + node.nameOffset;
        int match = -1;
        if (!stack.empty() &&
            SameText(name, node.nameLength, t + stack.back().nameOffset, stack.back().nameLength)) {
          match = static_cast<int>(stack.size()) - 1;
        } else if (!stack.empty()) {
          if (!haveDepths) {
            haveDepths = true;
            // Built at the first mismatch from the whole stack, so each name maps to its open
            // depths in order.
            for (size_t k = 0; k < stack.size(); ++k)
              depths[nameOf(stack[k])].push_back(static_cast<int>(k));
          }
          auto it = depths.find(std::u16string_view(name, static_cast<size_t>(node.nameLength)));
          // The innermost open element of that name is the one closed.
          if (it != depths.end() && !it->second.empty()) match = it->second.back();
        }
        // No open element has this name, so nothing is popped and the current parent is flagged
        // instead.
        if (match < 0) {
          m_index[0].m_nFlags |= XML_RECORD_NOT_WELL_FORMED;
          m_index[parent].m_nFlags |= XML_RECORD_ERROR;
          Log(u"lone_end_tag", std::u16string_view(name, static_cast<size_t>(node.nameLength)), 0,
              node.offset, -1);
          break;
        }
        // The offset of the "/" is logged as offset2 for each element closed as unended.
        unendAbove(match, node.offset + 1);
        XmlElementRecord& R = m_index[stack.back().record];
        // The span runs from the start tag's "<" to the end of the end tag.
        R.m_nSpan = node.offset + node.length - R.m_nOffset;
        R.m_nEndTagLen = node.length;
        popStack();
        parent = R.m_nParent;
        break;
      }
      case XML_NODE_ERROR:
        m_index[0].m_nFlags |= XML_RECORD_NOT_WELL_FORMED;
        m_index[parent].m_nFlags |= XML_RECORD_ERROR;
        if (node.type)
          Log(node.error, std::u16string_view(node.type), LOG_TYPE, node.offset, -1);
        else
          Log(node.error, std::nullopt, 0, node.offset, -1);
        break;
      default:
        break;  // comments, CDATA, processing instructions, document types
    }
  }
  // Elements still open at the end of the text are closed as unended, and their children move to
  // the top level.
  unendAbove(-1, n);

  m_index[0].m_nSpan = n;
  if (root == 0) {
    Log(u"no_root_element", std::nullopt, 0, -1, -1);
  } else {
    m_index[0].m_nFirstChild = root;
    // A second top-level element is logged here; IsWellFormed rejects it as well.
    if (m_index[root].m_nNext != 0) Log(u"root_has_sibling", std::nullopt, 0, -1, -1);
  }
  ResetPosition();
  return IsWellFormed();
}

bool CXmlDocument::IsWellFormed() const {
  if (m_index.Capacity() == 0) return false;
  const XmlElementRecord& doc = m_index[0];
  if (doc.m_nFlags & XML_RECORD_NOT_WELL_FORMED) return false;
  if (doc.m_nFirstChild == 0) return false;
  // Well-formed means no fault flag and exactly one top-level element.
  return m_index[doc.m_nFirstChild].m_nNext == 0;
}

// ---------------------------------------------------------------------------
// Result log

void CXmlDocument::AddResult(std::u16string& log, std::u16string_view entry,
                             std::optional<std::u16string_view> value, int flags, int number1,
                             int number2) {
  // The limit is checked before appending, so the last entry may take the log past kLogLimit
  // characters.
  if (log.size() >= kLogLimit) return;
  CXmlDocument doc;
  doc.m_bQuiet = true;
  doc.SetText(log);
  // LOG_FIND reuses the first entry of that name; otherwise a new entry is appended. Either way it
  // becomes the current element.
  if (flags & LOG_FIND)
    doc.FindNextElement(entry);
  else
    doc.AppendElementImpl(entry, true);
  const int rec = doc.m_nCurrent;
  if (value) {
    // When several flags are set, type wins over encoding, and encoding over msg.
    const char16_t* name = (flags & LOG_TYPE)       ? u"type"
                           : (flags & LOG_ENCODING) ? u"encoding"
                           : (flags & LOG_MSG)      ? u"msg"
                                                    : u"tagname";
    doc.SetAttribute(rec, name, *value);
  }
  // Only one name is used for number1. Only the offset form leaves out -1, while the flagged names
  // write it as given.
  if (flags & LOG_N)
    doc.SetAttribute(rec, u"n", number1);
  else if (flags & LOG_COUNT)
    doc.SetAttribute(rec, u"count", number1);
  else if (flags & LOG_LENGTH)
    doc.SetAttribute(rec, u"length", number1);
  else if (number1 != -1)
    doc.SetAttribute(rec, u"offset", number1);
  if (number2 != -1) doc.SetAttribute(rec, u"offset2", number2);
  // The log takes the scratch document's rewritten text.
  log = std::move(doc.m_strText);
}
