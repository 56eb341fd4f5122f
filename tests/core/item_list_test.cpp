#include <gtest/gtest.h>

#include <string>

#include "app/core/item_list.h"

namespace {

CItemList ListOf(int viewSize, int count) {
  CItemList list;
  list.m_nSizeOfView = viewSize;
  for (int i = 0; i < count; ++i) list.SetItemText(200000, u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  return list;
}

void ExpectView(const CItemList& list, int start, int cursor) {
  EXPECT_EQ(list.m_nViewStartAt, start);
  EXPECT_EQ(list.m_nCursorPos, cursor);
}

TEST(ItemList, ConstructionAndClear) {
  CItemList list;
  EXPECT_EQ(list.m_nSizeOfView, 0);
  ExpectView(list, 0, 0);
  EXPECT_EQ(list.m_nCycles, 1);
  EXPECT_FALSE(list.m_bIsAutoInterval);
  EXPECT_EQ(list.m_nDelay, 30);
  EXPECT_EQ(list.m_nPlayMode, 0);

  list = ListOf(6, 8);
  list.m_nCycles = 4;
  list.m_bIsAutoInterval = true;
  list.m_nDelay = 9;
  list.m_nPlayMode = 2;
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.m_children.empty());
  EXPECT_EQ(list.m_nSizeOfView, 6);
  ExpectView(list, 0, 0);
  EXPECT_EQ(list.m_nCycles, 1);
  EXPECT_FALSE(list.m_bIsAutoInterval);
  EXPECT_EQ(list.m_nDelay, 30);
  EXPECT_EQ(list.m_nPlayMode, 0);
}

TEST(ItemList, AppendScrollsTheNewItemIntoView) {
  struct Case {
    int viewSize;
    int appends;
    int start;
    int cursor;
  };
  const Case cases[] = {
      {6, 1, 0, 0}, {6, 6, 0, 5}, {6, 7, 1, 5}, {6, 20, 14, 5}, {9, 3, 0, 2},
      {0, 1, 1, -1}, {0, 4, 4, -1},  // no row of a zero-sized view shows an item
  };
  for (const Case& c : cases) {
    const CItemList list = ListOf(c.viewSize, c.appends);
    EXPECT_EQ(list.GetCount(), c.appends);
    EXPECT_EQ(list.m_nViewStartAt, c.start) << c.viewSize << "/" << c.appends;
    EXPECT_EQ(list.m_nCursorPos, c.cursor) << c.viewSize << "/" << c.appends;
    for (const CItemList& child : list.m_children) EXPECT_EQ(child.m_nSizeOfView, c.viewSize);
  }
}

TEST(ItemList, RowsCountFromTheViewStart) {
  CItemList list = ListOf(3, 5);  // view start 2
  ASSERT_EQ(list.m_nViewStartAt, 2);
  EXPECT_EQ(list.GetItemText(0), u"item 2");
  EXPECT_EQ(list.GetItemText(-2), u"item 0");
  EXPECT_EQ(list.GetItemText(-3), u"");
  EXPECT_EQ(list.GetItemText(3), u"");
  list.SetItemText(1, u"changed");
  EXPECT_EQ(list.m_items[3], u"changed");
  EXPECT_EQ(list.GetCount(), 5);

  CItemList child = ListOf(1, 2);
  list.SetChild(-2, child);
  EXPECT_EQ(list.m_children[0].GetCount(), 2);
  list.SetChild(3, child);  // beyond the end: nothing
  list.SetChild(-3, child);
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetChild(-2).GetCount(), 2);

  const CItemList outside = list.GetChild(7);
  EXPECT_EQ(outside.GetCount(), 0);
  EXPECT_EQ(outside.m_nSizeOfView, 3);
  ExpectView(outside, 0, 0);
  EXPECT_EQ(list.GetChild(-100).m_nSizeOfView, 3);

  // A negative absolute index is beyond the end for SetItemText: it appends.
  list.SetItemText(-10, u"appended");
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.m_items.back(), u"appended");
}

TEST(ItemList, InsertKeepsViewAndCursor) {
  CItemList list = ListOf(6, 3);  // cursor on row 2
  list.InsertItem(1, u"new");
  EXPECT_EQ(list.m_items, (std::vector<std::u16string>{u"item 0", u"new", u"item 1", u"item 2"}));
  EXPECT_EQ(list.m_children.size(), 4u);
  EXPECT_EQ(list.m_children[1].m_nSizeOfView, 6);
  ExpectView(list, 0, 2);
  list.InsertItem(4, u"end");  // beyond the end: appended and scrolled to
  EXPECT_EQ(list.m_items.back(), u"end");
  ExpectView(list, 0, 4);
}

TEST(ItemList, Delete) {
  struct Case {
    int viewSize;
    int count;
    int start;   // set before the delete
    int cursor;  // set before the delete
    int row;
    int deletedIndex;
    int endStart;
    int endCursor;
  };
  const Case cases[] = {
      {6, 1, 0, 0, 0, 0, 0, 0},      // the only item: view back to 0
      {6, 4, 0, 3, 9, 3, 0, 2},      // beyond the end: the last item; cursor follows
      {6, 4, 0, 1, -5, 3, 0, 1},     // before the start: the last item too
      {6, 4, 0, 3, 1, 1, 0, 2},
      {3, 8, 5, 2, 2, 7, 5, 1},      // deleting at the bottom of a scrolled view
      {3, 5, 4, 0, 0, 4, 3, 0},      // view start beyond the end moves back
      {3, 5, -1, 0, 1, 0, 3, 0},     // a negative view start counts as beyond the end
  };
  for (const Case& c : cases) {
    CItemList list = ListOf(c.viewSize, c.count);
    for (int i = 0; i < c.count; ++i) list.m_items[i] = std::u16string(1, static_cast<char16_t>(u'a' + i));
    list.m_nViewStartAt = c.start;
    list.m_nCursorPos = c.cursor;
    const std::u16string deleted = list.m_items[c.deletedIndex];
    list.DeleteItem(c.row);
    EXPECT_EQ(list.GetCount(), c.count - 1);
    EXPECT_EQ(list.m_children.size(), static_cast<size_t>(c.count - 1));
    EXPECT_EQ(list.IndexOf(deleted), -1) << "row " << c.row;
    ExpectView(list, c.endStart, c.endCursor);
  }
  CItemList empty;
  empty.DeleteItem(0);
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST(ItemList, SetCursor) {
  struct Case {
    int count;
    int start;
    int index;
    int endStart;
    int endCursor;
  };
  const Case cases[] = {
      {10, 2, 4, 2, 2},   // inside the view
      {10, 2, 7, 2, 5},   // last row of a 6-row view
      {10, 2, 8, 8, 0},   // below the view: jumps to the first row
      {10, 2, 1, 1, 0},   // above the view
      {10, 2, -5, 0, 0},  // clamps to 0
      {10, 2, 50, 9, 0},  // clamps to the last item
      {0, 0, 0, -1, 0},   // empty list: index clamps to 0, then to -1
  };
  for (const Case& c : cases) {
    CItemList list = ListOf(6, c.count);
    list.m_nViewStartAt = c.start;
    list.SetCursor(c.index);
    ExpectView(list, c.endStart, c.endCursor);
  }
  // After the cursor was set on an empty list the next append shows on row 1.
  CItemList list = ListOf(6, 0);
  list.SetCursor(0);
  list.SetItemText(200000, u"x");
  ExpectView(list, -1, 1);
}

TEST(ItemList, IndexOfAndSameContent) {
  CItemList a = ListOf(6, 3);
  EXPECT_EQ(a.IndexOf(u"item 1"), 1);
  EXPECT_EQ(a.IndexOf(u"ITEM 1"), -1);

  CItemList b = ListOf(9, 3);
  b.m_nViewStartAt = 1;
  b.m_nCursorPos = 2;
  b.SetChild(-1, ListOf(1, 1));
  EXPECT_TRUE(a.IsSameContent(b));

  b.m_items[2] = u"Item 2";
  EXPECT_FALSE(a.IsSameContent(b));
  b.m_items[2] = u"item 2";
  for (auto change : {+[](CItemList& l) { l.m_nCycles = 2; }, +[](CItemList& l) { l.m_bIsAutoInterval = true; },
                      +[](CItemList& l) { l.m_nDelay = 31; }, +[](CItemList& l) { l.m_nPlayMode = 1; },
                      +[](CItemList& l) { l.SetItemText(200000, u"more"); }}) {
    CItemList c = b;
    change(c);
    EXPECT_FALSE(a.IsSameContent(c));
  }
}

TEST(ItemList, CopiesAreDeep) {
  CItemList inner = ListOf(2, 2);
  CItemList outer = ListOf(6, 2);
  outer.SetChild(0, inner);
  outer.m_nCycles = 5;
  CItemList copy;
  copy = outer;
  copy.m_children[0].m_items[0] = u"changed";
  EXPECT_EQ(outer.m_children[0].m_items[0], u"item 0");
  EXPECT_EQ(copy.m_nCycles, 5);
  EXPECT_EQ(copy.m_nSizeOfView, 6);

  // Assigning a list one of its own descendants is safe.
  outer.m_children[0].SetChild(0, ListOf(1, 3));
  outer = outer.m_children[0];
  EXPECT_EQ(outer.GetCount(), 2);
  EXPECT_EQ(outer.m_children[0].GetCount(), 3);
  outer.SetChild(0, outer.m_children[0].m_children[0]);
  EXPECT_EQ(outer.m_children[0].GetCount(), 0);
  const CItemList& alias = outer;
  outer = alias;
  EXPECT_EQ(outer.GetCount(), 2);
}

TEST(ItemList, SelectOrAppend) {
  CItemList library = ListOf(6, 6);  // view shows entries 0..5
  for (int i = 0; i < 6; ++i) library.SetChild(i, ListOf(6, i + 1));
  library.SetCursor(0);

  CItemList content = ListOf(9, 4);  // matches entry 3 (its view size differs)
  library.SelectOrAppend(content);
  ExpectView(library, 0, 3);
  EXPECT_EQ(library.GetCount(), 6);

  CItemList other = ListOf(9, 2);
  other.m_nDelay = 99;
  library.SelectOrAppend(other);
  EXPECT_EQ(library.GetCount(), 7);
  EXPECT_EQ(library.m_items.back(), u"default");
  ExpectView(library, 1, 5);
  EXPECT_TRUE(library.m_children.back().IsSameContent(other));
  EXPECT_EQ(library.m_children.back().m_nSizeOfView, 9);

  library.SelectOrAppend(other);  // found now: no second entry
  EXPECT_EQ(library.GetCount(), 7);

  CItemList third = ListOf(9, 1);
  third.m_nPlayMode = 2;
  library.SelectOrAppend(third);
  EXPECT_EQ(library.GetCount(), 8);
  EXPECT_EQ(library.IndexOf(u"default"), 6);

  // A zero-sized view still puts the copy on the new item.
  CItemList zero;
  zero.SelectOrAppend(content);
  EXPECT_EQ(zero.GetCount(), 1);
  EXPECT_TRUE(zero.m_children[0].IsSameContent(content));
}

}  // namespace
