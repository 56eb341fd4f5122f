// What every skinned screen's Tab order must hold, for the tests of each
// screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/skin_dialog.h"
#include "platform/testing/accessible.h"

namespace apptest {

// A record a click reaches that is no Tab stop, as the screen's test knows
// it: disabled now (its object must say so), or reached another way (the
// value editor's arrows step the edit that has the focus).
struct NoStop {
  int id;
  bool disabled;
};

// What every screen's Tab order must be, checked against what a click
// reaches (the hit test, not the flags the order is made from): every
// record a click reaches outside the controls is a Tab stop, or one of a
// set (SkinItem::m_nSet) whose one stop is in the order, or a list row with
// no entry, or one of `noStops`; and every record stop is reached by a
// click and acts on it at its centre, once, named. A set is one stop. The
// objects that take the focus are these records, each disabled one of
// `noStops` is an object that says so and no stop. The focus never starts
// on one of the window's own buttons while the screen has a command of its
// own.
inline void ExpectOrderOfClickTargets(CSkinDialog& dlg, const char* screen,
                                      const std::vector<NoStop>& noStops = {}) {
  SCOPED_TRACE(screen);
  const std::vector<CSkinDialog::FocusStop> order = dlg.FocusOrder();
  ASSERT_FALSE(order.empty());
  const std::vector<platform::AccessibleItem> objects = dlg.AccessibleItems();
  const auto objectOf = [&](int index) -> const platform::AccessibleItem* {
    const auto it = std::find_if(objects.begin(), objects.end(),
                                 [index](const platform::AccessibleItem& o) { return o.control < 0 && o.id == index; });
    return it == objects.end() ? nullptr : &*it;
  };
  const auto idOf = [&](int index) { return dlg.m_skinItems[static_cast<std::size_t>(index)].m_nId; };
  const auto setOf = [&](int index) { return dlg.m_skinItems[static_cast<std::size_t>(index)].m_nSet; };
  const auto noStop = [&](int index) -> const NoStop* {
    for (const NoStop& n : noStops) {
      if (n.id == idOf(index)) return &n;
    }
    return nullptr;
  };

  std::set<int> inOrder;
  std::map<int, int> setStop;  // set -> the index its stop is on
  for (const CSkinDialog::FocusStop& s : order) {
    if (s.index < 0) continue;
    EXPECT_TRUE(inOrder.insert(s.index).second) << "twice: record " << s.index;
    if (setOf(s.index) > 0) {
      EXPECT_TRUE(setStop.emplace(setOf(s.index), s.index).second) << "a second stop in set " << setOf(s.index);
    }
    const SkinItem& item = dlg.m_skinItems[static_cast<std::size_t>(s.index)];
    const RECT& r = item.m_rect;
    const int hit = dlg.ItemAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_GE(hit, 0) << "no click acts on record " << s.index;
    EXPECT_EQ(idOf(hit), item.m_nId) << "record " << s.index;
    const platform::AccessibleItem* object = objectOf(s.index);
    ASSERT_TRUE(object) << "a Tab stop with no object: id " << item.m_nId;
    EXPECT_FALSE(object->name.empty()) << "a Tab stop with no name: id " << item.m_nId;
    EXPECT_FALSE(noStop(s.index)) << "a Tab stop the screen says is none: id " << item.m_nId;
  }

  // What a click reaches, cell by cell of the grid every record's and
  // control's edges make (the hit test's answer is the same across a cell),
  // where no control takes the click.
  const std::vector<RECT> controls = dlg.ShownChildRects();
  std::vector<int> xs, ys;
  const auto edges = [&](const RECT& r) {
    xs.insert(xs.end(), {r.left, r.right});
    ys.insert(ys.end(), {r.top, r.bottom});
  };
  for (const SkinItem& item : dlg.m_skinItems) edges(item.m_rect);
  for (const RECT& c : controls) edges(c);
  edges(dlg.GetClientRect());
  for (std::vector<int>* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  std::set<int> reached;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const POINT p{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
      if (std::any_of(controls.begin(), controls.end(), [&](const RECT& c) { return PtInRect(c, p); })) continue;
      const int hit = dlg.ItemAt(p);
      if (hit >= 0 && idOf(hit) > 0 && !dlg.m_skinItems[static_cast<std::size_t>(hit)].m_bLabel) reached.insert(hit);
    }
  }
  const auto emptyRow = [&](int index) {
    const SkinItem& item = dlg.m_skinItems[static_cast<std::size_t>(index)];
    return item.m_bListRow && SkinText(item.m_mapCaption, theAppData.m_strLanguage).empty();
  };
  for (int index : reached) {
    const bool stop = inOrder.count(index) == 1 || (setOf(index) > 0 && setStop.count(setOf(index)) == 1);
    EXPECT_TRUE(stop || noStop(index) || emptyRow(index)) << "a click reaches id " << idOf(index) << ", Tab does not";
  }
  for (int index : inOrder) {
    EXPECT_EQ(reached.count(index), 1u) << "a Tab stop no click reaches (under a control?): id " << idOf(index);
  }
  for (const platform::AccessibleItem& o : objects) {
    if (o.control >= 0 || o.id >= static_cast<int>(dlg.m_skinItems.size())) continue;
    const bool focusable = (o.states & platform::kAccessibleFocusable) != 0;
    const bool viaTab = inOrder.count(o.id) == 1 || (setOf(o.id) > 0 && setStop.count(setOf(o.id)) == 1);
    EXPECT_EQ(focusable, viaTab && reached.count(o.id) == 1) << "object and Tab stop disagree: id " << idOf(o.id);
  }
  for (const NoStop& n : noStops) {
    if (!n.disabled) continue;
    const auto it = std::find_if(objects.begin(), objects.end(), [&](const platform::AccessibleItem& o) {
      return o.control < 0 && o.id < static_cast<int>(dlg.m_skinItems.size()) && idOf(o.id) == n.id;
    });
    ASSERT_NE(it, objects.end()) << "a disabled item with no object: id " << n.id;
    EXPECT_TRUE(it->states & platform::kAccessibleUnavailable) << "disabled, not told so: id " << n.id;
  }

  // Every control Tab reaches stands among the objects, named as the
  // toolkit tells a screen reader.
  const std::vector<platform::testing::AccessibleObject> told = platform::testing::AccessibleObjects(dlg);
  for (const RECT& control : dlg.TabStopChildRects()) {
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(),
                            [&](const platform::AccessibleItem& o) { return o.control >= 0 && o.rect == control; }))
        << "a control with no place among the objects";
    const auto it = std::find_if(told.begin(), told.end(), [&](const auto& o) { return o.rect == control; });
    ASSERT_NE(it, told.end()) << "a control with no object";
    EXPECT_FALSE(it->name.empty()) << "a control Tab reaches with no name";
  }
  const auto& buttons = dlg.Style().windowButtons;
  const bool ownCommand = std::any_of(order.begin(), order.end(), [&](const CSkinDialog::FocusStop& s) {
    return s.index < 0 || std::none_of(buttons.begin(), buttons.end(),
                                       [&](const CSkinDialog::WindowButton& b) { return b.id == idOf(s.index); });
  });
  if (ownCommand && order.front().index >= 0) {
    const int first = idOf(order.front().index);
    EXPECT_TRUE(std::none_of(buttons.begin(), buttons.end(), [first](const auto& b) { return b.id == first; }))
        << "the focus starts on a window button";
  }
}

}  // namespace apptest
