// What every skinned screen's Tab order must hold, for the tests of each
// screen.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/core/skin_dialog.h"

namespace apptest {

// What every screen's Tab order must be: each record a click at its centre
// acts on (and no control covers) is in it once, and every record in it is
// one a click acts on.
inline void ExpectOrderOfClickTargets(const CSkinDialog& dlg, const char* screen) {
  SCOPED_TRACE(screen);
  const std::vector<CSkinDialog::FocusStop> order = dlg.FocusOrder();
  ASSERT_FALSE(order.empty());
  std::set<int> inOrder;
  for (const CSkinDialog::FocusStop& s : order) {
    if (s.index < 0) continue;
    EXPECT_TRUE(inOrder.insert(s.index).second) << "twice: record " << s.index;
    const SkinItem& item = dlg.m_skinItems[static_cast<std::size_t>(s.index)];
    const RECT& r = item.m_rect;
    const int hit = dlg.ItemAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_GE(hit, 0) << "no click acts on record " << s.index;
    EXPECT_EQ(dlg.m_skinItems[static_cast<std::size_t>(hit)].m_nId, item.m_nId) << "record " << s.index;
  }
  for (std::size_t i = 0; i < dlg.m_skinItems.size(); ++i) {
    const SkinItem& item = dlg.m_skinItems[i];
    if (item.m_nId <= 0 || item.m_bLabel || item.m_rect.IsEmpty()) continue;
    const RECT& r = item.m_rect;
    if (dlg.ItemAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2}) != static_cast<int>(i)) continue;
    // A record under a control takes no click there: the control does.
    bool covered = false;
    for (const RECT& c : dlg.ShownChildRects()) {
      covered = covered || (PtInRect(c, {r.left, r.top}) && PtInRect(c, {r.right - 1, r.bottom - 1}));
    }
    if (!covered) {
      EXPECT_TRUE(inOrder.count(static_cast<int>(i))) << "not in the Tab order: id " << item.m_nId;
    }
  }
}

}  // namespace apptest
