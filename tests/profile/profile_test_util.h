// Shared by the profile tests and the profile benchmark: sample
// configurations, a text builder that spells the file format out line by line,
// and a deep comparison of item lists.
#pragma once

#include <string>

#include "app/core/app_data.h"
#include "app/core/item_list.h"
#include "app/core/keyboard.h"

namespace profile_test {

// Widens each byte of the decimal text to a char16_t; this works because to_string only ever
// yields ASCII digits and a minus sign.
inline std::u16string Num(long long v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// Makes one pass and replaces the five markup characters with entity references, so an ampersand
// it inserts is never escaped again; every other code unit, including surrogate halves, is copied
// unchanged.
inline std::u16string Escaped(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// The "List" element of a list, one element per line, as the format says.
inline std::u16string ListText(const CItemList& l) {
  // Attributes are written in a fixed order, and the bool is written as 1 or 0.
  std::u16string s = u"<List SizeOfView=\"" + Num(l.m_nSizeOfView) + u"\" ViewStartAt=\"" +
                     Num(l.m_nViewStartAt) + u"\" CursorPos=\"" + Num(l.m_nCursorPos) +
                     u"\" Cycles=\"" + Num(l.m_nCycles) + u"\" IsAutoInterval=\"" +
                     Num(l.m_bIsAutoInterval ? 1 : 0) + u"\" Delay=\"" + Num(l.m_nDelay) +
                     u"\" PlayMode=\"" + Num(l.m_nPlayMode) + u"\"";
  // A list with no items closes itself, which is what ends the recursion through child lists.
  if (l.m_items.empty()) return s + u"/>\r\n";
  s += u">\r\n";
  for (std::size_t i = 0; i < l.m_items.size(); ++i) {
    // An item's ID is its index, and its child list at the same index is nested inside it, so
    // m_children needs an entry for every item.
    s += u"<x ID=\"" + Num(static_cast<long long>(i)) + u"\" t1=\"" + Escaped(l.m_items[i]) + u"\">\r\n";
    s += ListText(l.m_children[i]);
    s += u"</x>\r\n";
  }
  return s + u"</List>\r\n";
}

// The whole file for a configuration, spelled out from the format's table.
inline std::u16string ProfileText(const CAppData& d) {
  std::u16string s = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Korvane>\r\n";
  s += u"<PredefinedCombo>\r\n" + ListText(d.m_listPredefinedCombo) + u"</PredefinedCombo>\r\n";
  s += u"<PredefinedMacro>\r\n" + ListText(d.m_listPredefinedMacro) + u"</PredefinedMacro>\r\n";
  s += u"<PredefinedEmu>\r\n" + ListText(d.m_listPredefinedEmu) + u"</PredefinedEmu>\r\n";
  // When the device type has no keys, both sections are written as empty self-closing elements.
  const int n = KeyCountOfDeviceType(d.m_nDeviceType);
  if (n == 0) {
    s += u"<BackgroundLightSettings/>\r\n<CurrentSettings/>\r\n";
  } else {
    s += u"<BackgroundLightSettings>\r\n";
    // Area IDs run from 1 to n and index m_lightArea directly, so entry 0 is never written.
    for (int k = 1; k <= n; ++k) {
      const auto& c = d.m_lightArea[static_cast<std::size_t>(k)];
      s += u"<AREA ID=\"" + Num(k) + u"\" Red=\"" + Num(c[0]) + u"\" Green=\"" + Num(c[1]) +
           u"\" Blue=\"" + Num(c[2]) + u"\"/>\r\n";
    }
    s += u"</BackgroundLightSettings>\r\n<CurrentSettings>\r\n";
    for (int k = 1; k <= n; ++k) {
      // Each key gets two entries, level 0 and then level 1, and each reads its mode, code and
      // list from the slot that KeySlot gives.
      for (int l = 0; l <= 1; ++l) {
        const auto slot = static_cast<std::size_t>(KeySlot(k, l));
        s += u"<KEY ID=\"" + Num(k) + u"\" Level=\"" + Num(l) + u"\" Mode=\"" + Num(d.m_nMode[slot]) +
             u"\" HWCode=\"" + Num(d.m_nHWCode[slot]) + u"\">\r\n<ComboKey>\r\n" +
             ListText(d.m_listComboKey[slot]) + u"</ComboKey>\r\n</KEY>\r\n";
      }
    }
    s += u"</CurrentSettings>\r\n";
  }
  return s + u"</Korvane>\r\n";
}

inline CItemList ContentList(int viewSize, std::initializer_list<const char16_t*> items) {
  CItemList l;
  l.m_nSizeOfView = viewSize;
  for (const char16_t* t : items) l.SetItemText(200000, t);
  return l;
}

// A macro of n events with recorded delays (2n items).
inline CItemList Macro(int events, int delay) {
  CItemList l;
  l.m_nSizeOfView = 9;
  for (int i = 0; i < events; ++i) {
    // Letters wrap after Z, so event 26 is 'A' again. With delay 30, event 0 gives "A Down" and
    // "<30 ms>", and event 1 gives "B UP" and "<31 ms>".
    const char16_t letter = static_cast<char16_t>(u'A' + i % 26);
    l.SetItemText(200000, std::u16string(1, letter) + (i % 2 ? u" UP" : u" Down"));
    // Taking i % 100 keeps the added delay between 0 and 99 ms.
    l.SetItemText(200000, u"<" + Num(delay + i % 100) + u" ms>");
  }
  l.m_nCycles = 3;
  return l;
}

// A 108-key configuration with every kind of assignment, named library
// entries holding markup characters, and macros of macroEvents events.
inline void Fill108(CAppData& d, int macroEvents = 40) {
  d.m_nDeviceType = 11;
  d.ResetToDefaults();

  CItemList& combo = d.m_listPredefinedCombo;
  combo.SetItemText(200000, u"Ctrl & Alt <Del>");
  combo.SetChild(0, ContentList(6, {u"Left Ctrl", u"Left Alt", u"Delete"}));
  combo.SetItemText(200000, u"Say \"hi\" it's");
  combo.SetChild(combo.m_nCursorPos, ContentList(6, {u"A", u"B"}));
  combo.SetItemText(200000, u"\uD55C\uAE00 \u4E2D\u6587 \U0001F600");

  CItemList& macro = d.m_listPredefinedMacro;
  macro.SetItemText(200000, u"Macro <&> '1'");
  CItemList recorded = Macro(macroEvents, 30);
  macro.SetChild(macro.m_nCursorPos, recorded);
  macro.SetItemText(200000, u"auto \"x\"");
  CItemList automatic = ContentList(9, {u"A", u"B", u"C"});
  automatic.m_bIsAutoInterval = true;
  automatic.m_nDelay = 120;
  automatic.m_nPlayMode = 2;
  automatic.m_nCycles = 0;
  macro.SetChild(macro.m_nCursorPos, automatic);

  CItemList& emu = d.m_listPredefinedEmu;
  emu.SetItemText(200000, u"Emu 'A' & 'B'");
  CItemList emuContent = ContentList(9, {u"A", u"B"});
  emuContent.m_nDelay = 250;
  emu.SetChild(0, emuContent);

  // Fills every key up to MAX_KEY_COUNT but only its level-1 slot; level-0 slots keep what
  // ResetToDefaults left there.
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    // Worked values: k=1 gives {2, 254, 30} and k=7 gives {14, 248, 0}.
    d.m_lightArea[static_cast<std::size_t>(k)] = {k * 2 % 256, 255 - k, k % 7 * 30};
    const auto fn = static_cast<std::size_t>(KeySlot(k, 1));
    // The modes cycle through all KEYMODE_COUNT values as k rises, so each kind of assignment
    // appears.
    d.m_nMode[fn] = k % KEYMODE_COUNT;
    switch (d.m_nMode[fn]) {
      case KEYMODE_COMBO: d.m_listComboKey[fn] = combo.m_children[0]; break;
      // Odd keys get the recorded macro and even keys get the automatic one.
      case KEYMODE_MACRO: d.m_listComboKey[fn] = k % 2 ? recorded : automatic; break;
      case KEYMODE_EMULATE: d.m_listComboKey[fn] = emuContent; break;
      // The other modes store a hardware code from 0 to 221: k=1 gives 37, and k=6 gives 222 % 222
      // = 0.
      default: d.m_nHWCode[fn] = (k * 37) % 222; break;
    }
  }
}

}  // namespace profile_test
