// The program's one list model: texts, each with a child list of its own, a
// scrolled view (first visible item and cursor row) and a macro's play
// settings. Rows count from the top of the view; the absolute index is
// m_nViewStartAt + row.
#pragma once

#include <string>
#include <vector>

class CXmlDocument;
struct ItemListReadState;

class CItemList {
 public:
  CItemList() = default;
  // Copies are deep: texts, children and every setting, view size included.
  CItemList(const CItemList&) = default;
  CItemList(CItemList&&) noexcept = default;
  // Copies through a temporary, so a list may be assigned one of its own
  // descendants.
  CItemList& operator=(const CItemList& other);
  CItemList& operator=(CItemList&&) noexcept = default;
  ~CItemList() = default;

  // Removes every item and child and restores the view and play settings;
  // the view size is the owner's and stays.
  void Clear();

  int GetCount() const { return static_cast<int>(m_items.size()); }

  // Text at a view row; "" outside the list.
  std::u16string GetItemText(int row) const;
  // Copy of the child at a view row; outside the list an empty list that
  // takes this list's view size.
  CItemList GetChild(int row) const;
  // Replaces the text at a view row; outside the list appends it with an
  // empty child and scrolls it into view with the cursor on it.
  void SetItemText(int row, const std::u16string& text);
  // Replaces the child at a view row with a copy; outside the list nothing.
  void SetChild(int row, const CItemList& child);
  // Inserts before the item at a view row (view and cursor stay); outside the
  // list appends as SetItemText does.
  void InsertItem(int row, const std::u16string& text);
  // Deletes the item at a view row, or the last item when the row lies
  // beyond the end (or before the start).
  void DeleteItem(int row);
  // Puts the cursor on an absolute index, scrolling when it is out of view.
  void SetCursor(int index);
  // Absolute index of the first item with exactly this text, or -1.
  int IndexOf(const std::u16string& text) const;
  // Same texts and play settings; children and view are not compared.
  bool IsSameContent(const CItemList& other) const;
  // Puts the cursor on the first entry whose child has this content, or
  // appends an entry "default" holding a copy of it.
  void SelectOrAppend(const CItemList& content);

  // The profile file's "List" element (app/core/profile.h).
  // Appends this list at the document's position (after the current element,
  // or as the current parent's last child) and leaves that element current.
  // False only when the document refused to grow (a text beyond its limit).
  bool WriteXml(CXmlDocument& doc) const;
  // Reads the next "List" element at the document's position into this list;
  // without one the list is cleared and the position stays. Values outside
  // what the screens can show are brought into range. Always true.
  bool ReadXml(CXmlDocument& doc);
  // The same, with what every list of one file shares (the gap budget, the
  // last List tag read).
  bool ReadXml(CXmlDocument& doc, ItemListReadState& shared);

  int m_nSizeOfView = 0;
  int m_nViewStartAt = 0;
  int m_nCursorPos = 0;
  std::vector<std::u16string> m_items;
  std::vector<CItemList> m_children;  // one per item, same index
  int m_nCycles = 1;
  bool m_bIsAutoInterval = false;
  int m_nDelay = 30;
  int m_nPlayMode = 0;

 private:
  // Absolute index of a view row, computed wide so that no sum overflows.
  long long AbsoluteIndex(int row) const;
  bool InRange(long long index) const;
  CItemList EmptyChild() const;
  void AppendScrolled(const std::u16string& text);
  void ReadXmlLevel(CXmlDocument& doc, int level, ItemListReadState& shared);
};
