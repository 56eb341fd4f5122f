/*
 * Edits a list of texts where each item owns a child list. Callers address items by rows counted
 * from the top of a scrolled view. Each row becomes a wide absolute index through AbsoluteIndex
 * and is checked by InRange before any vector is touched. Writes to a row outside the list append
 * through AppendScrolled, which scrolls the new item into view with the cursor on it. m_items and
 * m_children always change together at the same index. Copy assignment, SetChild and
 * SelectOrAppend copy their source first, since it may be one of this list's own children.
 */
#include "app/core/item_list.h"

#include <climits>
#include <cstddef>
#include <utility>

namespace {

// View fields may come from a file with any value; arithmetic on them is done
// wide and brought back into int range.
int ClampToInt(long long v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

CItemList& CItemList::operator=(const CItemList& other) {
  if (this != &other) {
    CItemList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// These are the member initialisers' values, so IsSameContent finds a cleared list equal to a new
// one.
void CItemList::Clear() {
  m_items.clear();
  m_children.clear();
  m_nViewStartAt = 0;
  m_nCursorPos = 0;
  m_nCycles = 1;
  m_nDelay = 30;
  m_bIsAutoInterval = false;
  m_nPlayMode = 0;
}

long long CItemList::AbsoluteIndex(int row) const {
  return static_cast<long long>(m_nViewStartAt) + row;
}

bool CItemList::InRange(long long index) const {
  return index >= 0 && index < static_cast<long long>(m_items.size());
}

// The child takes this list's view size, so its own appends scroll in a view of the same height.
CItemList CItemList::EmptyChild() const {
  CItemList child;
  child.m_nSizeOfView = m_nSizeOfView;
  return child;
}

std::u16string CItemList::GetItemText(int row) const {
  const long long i = AbsoluteIndex(row);
  return InRange(i) ? m_items[static_cast<std::size_t>(i)] : std::u16string();
}

CItemList CItemList::GetChild(int row) const {
  const long long i = AbsoluteIndex(row);
  return InRange(i) ? m_children[static_cast<std::size_t>(i)] : EmptyChild();
}

void CItemList::AppendScrolled(const std::u16string& text) {
  m_items.push_back(text);
  m_children.push_back(EmptyChild());
  // Rows from the view start to the new last item.
  const long long rows = static_cast<long long>(m_items.size()) - m_nViewStartAt;
  if (rows - m_nSizeOfView > 0) {
    m_nViewStartAt = ClampToInt(m_nViewStartAt + (rows - m_nSizeOfView));
    m_nCursorPos = ClampToInt(static_cast<long long>(m_nSizeOfView) - 1);
  } else {
    m_nCursorPos = ClampToInt(rows - 1);
  }
}

void CItemList::SetItemText(int row, const std::u16string& text) {
  const long long i = AbsoluteIndex(row);
  if (InRange(i)) {
    m_items[static_cast<std::size_t>(i)] = text;
  } else {
    AppendScrolled(text);
  }
}

void CItemList::SetChild(int row, const CItemList& child) {
  const long long i = AbsoluteIndex(row);
  if (InRange(i)) {
    CItemList copy(child);  // the child may live inside this list
    m_children[static_cast<std::size_t>(i)] = std::move(copy);
  }
}

void CItemList::InsertItem(int row, const std::u16string& text) {
  const long long i = AbsoluteIndex(row);
  if (!InRange(i)) {
    AppendScrolled(text);
    return;
  }
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(i), text);
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(i), EmptyChild());
}

void CItemList::DeleteItem(int row) {
  if (m_items.empty()) return;
  long long i = AbsoluteIndex(row);
  if (!InRange(i)) i = static_cast<long long>(m_items.size()) - 1;
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
  m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
  const int count = GetCount();
  if (count == 0) {
    m_nViewStartAt = 0;
    m_nCursorPos = 0;
    return;
  }
  // A negative view start counts as beyond the end, as an unsigned index would.
  if (m_nViewStartAt < 0 || m_nViewStartAt >= count) m_nViewStartAt = count - 1;
  if (m_nCursorPos >= count - m_nViewStartAt) m_nCursorPos = count - m_nViewStartAt - 1;
}

void CItemList::SetCursor(int index) {
  const int count = GetCount();
  if (index < 0) index = 0;
  if (index >= count) index = count - 1;
  const long long start = m_nViewStartAt;
  // Example: view size 5, start 10. Index 12 puts the cursor on row 2. Index 20 is out of view, so
  // the view starts at 20 with the cursor on its first row.
  if (start <= index && index < start + m_nSizeOfView) {
    m_nCursorPos = ClampToInt(index - start);
  } else {
    m_nViewStartAt = index;
    m_nCursorPos = 0;
  }
}

int CItemList::IndexOf(const std::u16string& text) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

bool CItemList::IsSameContent(const CItemList& other) const {
  return m_items == other.m_items && m_nCycles == other.m_nCycles &&
         m_bIsAutoInterval == other.m_bIsAutoInterval && m_nDelay == other.m_nDelay &&
         m_nPlayMode == other.m_nPlayMode;
}

void CItemList::SelectOrAppend(const CItemList& content) {
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    if (m_children[i].IsSameContent(content)) {
      SetCursor(static_cast<int>(i));
      return;
    }
  }
  // Copy first: the content may be one of this list's own children.
  CItemList copy(content);
  // When this row lies past the last item, SetItemText appends the entry and leaves the cursor on
  // it; the child under the cursor then takes the copy.
  SetItemText(200000, u"default");
  const long long cursor = static_cast<long long>(m_nViewStartAt) + m_nCursorPos;
  if (InRange(cursor)) m_children[static_cast<std::size_t>(cursor)] = std::move(copy);
}
