// What every skinned screen's Tab order must hold, for the tests of each
// screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/core/skin_dialog.h"

namespace apptest {

// What every screen's Tab order must be: the records in it are exactly the
// accessible objects that can act now and take the focus, each once, each
// one a click at its centre acts on and each named; a disabled record or a
// row with no entry is no stop. The focus never starts on one of the
// window's own buttons while the screen has a command of its own.
inline void ExpectOrderOfClickTargets(const CSkinDialog& dlg, const char* screen) {
  SCOPED_TRACE(screen);
  const std::vector<CSkinDialog::FocusStop> order = dlg.FocusOrder();
  ASSERT_FALSE(order.empty());
  const std::vector<platform::AccessibleItem> objects = dlg.AccessibleItems();
  const auto objectOf = [&](int index) -> const platform::AccessibleItem* {
    const auto it = std::find_if(objects.begin(), objects.end(),
                                 [index](const platform::AccessibleItem& o) { return o.control < 0 && o.id == index; });
    return it == objects.end() ? nullptr : &*it;
  };
  std::set<int> inOrder;
  for (const CSkinDialog::FocusStop& s : order) {
    if (s.index < 0) continue;
    EXPECT_TRUE(inOrder.insert(s.index).second) << "twice: record " << s.index;
    const SkinItem& item = dlg.m_skinItems[static_cast<std::size_t>(s.index)];
    const RECT& r = item.m_rect;
    const int hit = dlg.ItemAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_GE(hit, 0) << "no click acts on record " << s.index;
    EXPECT_EQ(dlg.m_skinItems[static_cast<std::size_t>(hit)].m_nId, item.m_nId) << "record " << s.index;
    const platform::AccessibleItem* object = objectOf(s.index);
    ASSERT_TRUE(object) << "a Tab stop with no object: id " << item.m_nId;
    EXPECT_FALSE(object->name.empty()) << "a Tab stop with no name: id " << item.m_nId;
    EXPECT_FALSE(object->states & platform::kAccessibleUnavailable) << "a disabled Tab stop: id " << item.m_nId;
  }
  for (const platform::AccessibleItem& o : objects) {
    if (o.control >= 0 || o.id >= static_cast<int>(dlg.m_skinItems.size())) continue;
    const bool stop = (o.states & platform::kAccessibleFocusable) != 0;
    EXPECT_EQ(stop, inOrder.count(o.id) == 1) << "object and Tab stop disagree: id " << dlg.m_skinItems[static_cast<std::size_t>(o.id)].m_nId;
    if (stop) {
      EXPECT_FALSE(dlg.CoveredByControls(dlg.m_skinItems[static_cast<std::size_t>(o.id)].m_rect))
          << "under a control: " << o.id;
    }
  }
  // Every control Tab reaches is an object with a name.
  for (const RECT& control : dlg.TabStopChildRects()) {
    const auto it = std::find_if(objects.begin(), objects.end(),
                                 [&](const platform::AccessibleItem& o) { return o.control >= 0 && o.rect == control; });
    ASSERT_NE(it, objects.end()) << "a control with no object";
    EXPECT_FALSE(it->name.empty()) << "a control Tab reaches with no name";
  }
  const auto& buttons = dlg.Style().windowButtons;
  const bool ownCommand = std::any_of(order.begin(), order.end(), [&](const CSkinDialog::FocusStop& s) {
    return s.index < 0 || std::none_of(buttons.begin(), buttons.end(), [&](const CSkinDialog::WindowButton& b) {
             return b.id == dlg.m_skinItems[static_cast<std::size_t>(s.index)].m_nId;
           });
  });
  if (ownCommand && order.front().index >= 0) {
    const int first = dlg.m_skinItems[static_cast<std::size_t>(order.front().index)].m_nId;
    EXPECT_TRUE(std::none_of(buttons.begin(), buttons.end(), [first](const auto& b) { return b.id == first; }))
        << "the focus starts on a window button";
  }
}

}  // namespace apptest
