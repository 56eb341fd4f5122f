// The demo read and driven as a screen reader does, over a real AT-SPI bus
// (atspi_driver.py, under a session bus, an accessibility bus and an X
// server of its own): on the main window and every screen it leads to (each
// key-settings page, the virtual keyboard, the trigger value editor, the
// travel monitor, the progress window, the key selection), in each language, the pressable objects the bridge hands on are the ones
// the screen makes (their names, as many), pressing the commands opens
// their screens, and a key's name follows what the key settings wrote. It
// listens as a screen reader does: what it hears as each window opens, as
// the focus comes back, on the layer switch, on Right from a key and Tab
// through a page, and in the value editor names the window and the focused
// item as the screens make them. The keyboard picture, reached by Tab and
// moved through by the arrows and a key pressed, and the whole task of
// giving a key a function and writing it, counted in keys sent through the
// bus. Orca itself, run on the same kind of bus, is
// heard naming the focus at its start and after a box and a screen closed,
// the layer switch's state, each page shown and each move in a group, and
// every stop of a Tab round. Skips where the bus, the X server, a window
// manager, python3-pyatspi or Orca is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/dialog_progress.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/key_map_layout.h"
#include "app/track/dialog_track.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"
#include "platform/core/codepage.h"
#include "platform/core/vkeys.h"
#include "tests/mainwin/accessible_helpers.h"
#include "sim/SimDeviceTypes.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/mainwin/screen_table.h"

namespace maintest {
namespace {

constexpr int kSkipped = 77;

struct DemoRun {
  int status = -1;
  // "screen language" -> the names, in order.
  std::map<std::string, std::vector<std::string>> screens;
  std::string key;
  std::string failure;
  // "moment language" -> the fields of what was heard: window, role, name,
  // description ("-" alone when nothing was).
  std::map<std::string, std::vector<std::string>> heard;
  // "moment language" -> window and name the focus goes back to.
  std::map<std::string, std::vector<std::string>> openers;
  // language -> the layer switch's state events: role, name, state, 0 or 1;
  // "end" after each press.
  std::map<std::string, std::vector<std::vector<std::string>>> layer;
  // language -> the value events in the value editor after Up: name, value.
  std::map<std::string, std::vector<std::vector<std::string>>> values;
  // language -> the main window's items pressed under the key-settings
  // screen: name, sensitive (0 or 1), windows opened.
  std::map<std::string, std::vector<std::vector<std::string>>> modal;
};

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::istringstream in(text);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// "<kind> <moment> <language>\t<fields>": the moment with its language, and
// the fields.
std::pair<std::string, std::vector<std::string>> Tagged(const std::string& line, std::size_t kind) {
  const std::size_t tab = line.find('\t');
  const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
  return {line.substr(kind, tab - kind), Fields(rest)};
}

// The language a tag ends in.
std::string LanguageOf(const std::string& tag) { return tag.substr(tag.rfind(' ') + 1); }

// The driver's output, and how it ended.
std::pair<int, std::string> RunDriver(const std::string& arguments) {
  // No display of the caller's reaches what the bus may start.
  const std::string command =
      "env -u DISPLAY dbus-run-session -- /usr/bin/python3 " KORVANE_ATSPI_DRIVER " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string out;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

DemoRun DriveTheDemo() {
  DemoRun run;
  const auto [status, out] = RunDriver(KORVANE_DEMO_PROGRAM " " KORVANE_PROGRAM);
  run.status = status;
  std::istringstream lines(out);
  std::string line, current;
  while (std::getline(lines, line)) {
    if (line.rfind("screen ", 0) == 0) {
      current = line.substr(7);
      run.screens[current];
    } else if (line.rfind("item ", 0) == 0) {
      run.screens[current].push_back(line.substr(line.find('\t') + 1));
    } else if (line.rfind("key ", 0) == 0) {
      run.key = line.substr(4);
    } else if (line.rfind("failure ", 0) == 0) {
      run.failure = line.substr(8);
    } else if (line.rfind("heard ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 6);
      run.heard[tag] = fields;
    } else if (line.rfind("opener ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 7);
      run.openers[tag] = fields;
    } else if (line.rfind("state layer ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 12);
      run.layer[tag].push_back(fields);
    } else if (line.rfind("value up ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 9);
      run.values[tag].push_back(fields);
    } else if (line.rfind("modal ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 6);
      run.modal[tag].push_back(fields);
    }
  }
  return run;
}

// The names the screen makes in-process, on the simulated keyboard the demo
// runs on.
std::vector<std::string> NamesOf(CSkinDialog& screen) {
  t::Grab(screen);
  return PressableNames(platform::testing::AccessibleObjects(screen));
}

// The object holding the focus as the screen opened, and what it tells.
AccessibleObject FocusedObject(CSkinDialog& screen) {
  t::Grab(screen);
  AccessibleObject focused;
  // The window holds the focus; the item within it is the one heard.
  for (const AccessibleObject& o : platform::testing::AccessibleObjects(screen)) {
    if (o.focused && o.role != "window") focused = o;
  }
  return focused;
}

// What a screen reader hears is the window and the item with the focus.
void ExpectHeard(const DemoRun& run, const std::string& moment, const std::u16string& window,
                 const AccessibleObject& item) {
  const auto it = run.heard.find(moment);
  ASSERT_NE(it, run.heard.end()) << moment << ": never reached";
  const std::vector<std::string>& h = it->second;
  ASSERT_GE(h.size(), 3u) << moment << ": nothing heard";
  EXPECT_EQ(h[0], platform::WideToUtf8(window)) << moment << ": the window";
  EXPECT_EQ(h[2], platform::WideToUtf8(item.name)) << moment << ": the item (" << h[1] << ")";
  EXPECT_FALSE(h[2].empty()) << moment << ": an unnamed " << h[1];
}

// Esc from a message box, Right from a key, the layer switch, Tab round the
// macro page and Up in the value editor, in `language`.
void ExpectHeardOnMain(const DemoRun& run, TestDlg& dlg, const std::string& language, int f1) {
  const std::string in = " " + language;
  AccessibleObject command;
  const auto opener = run.openers.find("box" + in);
  ASSERT_NE(opener, run.openers.end());
  command.name = platform::Utf8ToWide(opener->second.at(1));
  ExpectHeard(run, "box" + in, platform::Utf8ToWide(opener->second.at(0)), command);

  // The key right of F1 in the picture, with the info panel's lines.
  dlg.SetFocusedIndex(dlg.FindItemById(ITEM_KEY_BASE + f1));
  t::Key(dlg, VK_RIGHT);
  const AccessibleObject key = FocusedObject(dlg);
  ExpectHeard(run, "nextkey" + in, dlg.WindowTitle(), key);
  const auto tab = run.heard.find("nextkey" + in);
  if (tab != run.heard.end() && tab->second.size() >= 4) {
    std::string lines = platform::WideToUtf8(key.description);
    std::replace(lines.begin(), lines.end(), '\n', '|');
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(tab->second[3], lines) << "the key's description";
  }

  // The layer switch is a check box named by the Fn layer's label: each
  // press is heard as its checked state, on and then off.
  const std::string fnLayer = platform::WideToUtf8(SkinText(dlg.Item(ITEM_LABEL_LAYER_FN).m_mapCaption, language));
  const auto layer = run.layer.find(language);
  ASSERT_NE(layer, run.layer.end());
  std::vector<std::string> told;
  std::string events, checked;
  for (const std::vector<std::string>& e : layer->second) {
    for (const std::string& f : e) events += f + " ";
    events += "\n";
    if (e.size() == 4 && e[0] == "check box" && e[1] == fnLayer && e[2] == "checked") checked = e[3];
    if (e.size() == 1 && e[0] == "end") {
      told.push_back(checked);
      checked.clear();
    }
  }
  EXPECT_EQ(told, (std::vector<std::string>{"1", "0"})) << "the layer switch, heard:\n" << events;

  // Round the macro page: each stop heard with its name, no silent one.
  int steps = 0;
  for (const auto& [tag, h] : run.heard) {
    if (tag.rfind("walk", 0) != 0 || LanguageOf(tag) != language) continue;
    ++steps;
    EXPECT_TRUE(h.size() >= 3 && !h[2].empty()) << tag << ": a silent stop";
  }
  EXPECT_GT(steps, 0) << "no Tab round heard";

  // Up on the value the editor starts on: its change is heard (as a value
  // or as its text).
  const auto values = run.values.find(language);
  const auto editor = run.heard.find("open triggerset" + in);
  ASSERT_NE(values, run.values.end()) << "no value heard after Up in the value editor";
  ASSERT_NE(editor, run.heard.end());
  ASSERT_GE(editor->second.size(), 3u);
  EXPECT_EQ(values->second.front().at(0), editor->second[2]) << "the value heard is not the focused one's";
}

TEST_F(MainWindowTest, AScreenReaderOnTheBusFindsAndPressesWhatTheScreensMake) {
  if (std::system("command -v dbus-run-session >/dev/null") != 0) GTEST_SKIP() << "no dbus-run-session";
  const DemoRun run = DriveTheDemo();
  if (run.status == kSkipped) GTEST_SKIP() << "no AT-SPI bus launcher, Xvfb or python3-pyatspi";
  ASSERT_EQ(run.status, 0) << run.failure;

  ASSERT_TRUE(Start(sim::kDefaultDeviceType, 1080));
  int f1 = -1;
  for (const SkinItem& item : dlg->m_skinItems) {
    if (item.m_nKeyIndex > 0 && SkinText(item.m_mapCaption, "en-US") == u"F1") f1 = item.m_nKeyIndex;
  }
  // At start, in the start's language: the main window and its first stop.
  ExpectHeard(run, "start KOREA", dlg->WindowTitle(), FocusedObject(*dlg));
  const int mainFirst = dlg->FocusedIndex();
  for (const char* language : {"KOREA", "en-US", "zh-CN"}) {
    SCOPED_TRACE(language);
    theAppData.m_strLanguage = language;
    dlg->Invalidate();
    const auto expect = [&](const std::string& screen, std::vector<std::string> names) {
      const auto it = run.screens.find(screen + " " + language);
      ASSERT_NE(it, run.screens.end()) << screen;
      // A screen with nothing to press would pass unseen on both sides.
      EXPECT_FALSE(names.empty()) << screen;
      EXPECT_EQ(it->second, names) << screen;
    };
    expect("main", NamesOf(*dlg));
    // Each screen as the driver reached it, shown here one at a time; the
    // keyboard search window came from the program started without one.
    theAppData.m_nEditKeyIndex = f1;
    for (const TestScreen& entry : kTestScreens) {
      const std::string tag = entry.busTag;
      SCOPED_TRACE(tag);
      if (entry.heldByClock) clock.Close();
      const std::unique_ptr<CSkinDialog> screen = entry.make();
      ASSERT_TRUE(t::Show(*screen));
      // The search window runs in the start's language only.
      if (tag == "search" && std::string(language) != "KOREA") {
        if (entry.heldByClock) clock.Open();
        continue;
      }
      expect(tag, NamesOf(*screen));
      const AccessibleObject first = FocusedObject(*screen);
      if (tag == "search") {
        ExpectHeard(run, "search " + std::string(language), screen->WindowTitle(), first);
      } else if (tag != "progress") {
        // Opened: the window and its first stop; closed: the item that
        // opened it, in the window under it.
        ExpectHeard(run, "open " + tag + " " + language, screen->WindowTitle(), first);
        const auto opener = run.openers.find("back " + tag + " " + language);
        ASSERT_NE(opener, run.openers.end()) << tag;
        AccessibleObject back;
        back.name = platform::Utf8ToWide(opener->second.at(1));
        ExpectHeard(run, "back " + tag + " " + language, platform::Utf8ToWide(opener->second.at(0)), back);
      }
      if (entry.heldByClock) clock.Open();
    }
    theAppData.m_nEditKeyIndex = 0;
    {
      theAppData.m_nEditKeyIndex = f1;
      CVellDialogKeyMapSettings screen;
      ASSERT_TRUE(t::Show(screen));
      expect("keysettings", NamesOf(screen));
      // The other pages, through their tabs as on the bus.
      std::vector<std::vector<int>> tabs;
      for (const AccessibleObject& o : platform::testing::AccessibleObjects(screen)) {
        if (o.role == "page tab") tabs.push_back(o.path);
      }
      ASSERT_EQ(tabs.size(), static_cast<std::size_t>(KEYMAP_PAGE_COUNT));
      for (std::size_t page = 2; page <= tabs.size(); ++page) {
        ASSERT_TRUE(platform::testing::DoAccessibleAction(screen, tabs[page - 1], platform::kAccessiblePressAction));
        ASSERT_TRUE(t::PumpUntil([&] { return screen.m_nPage == static_cast<int>(page); }, 5000)) << page;
        expect("keysettings" + std::to_string(page), NamesOf(screen));
      }
      theAppData.m_nEditKeyIndex = 0;
    }
    ExpectHeardOnMain(run, *dlg, language, f1);
    // Under the key-settings screen the main window's commands and keys
    // read insensitive, and pressing them through their actions opens
    // nothing (no write, no Save dialog, no second screen).
    const auto modal = run.modal.find(language);
    ASSERT_NE(modal, run.modal.end()) << "nothing pressed under the key-settings screen";
    EXPECT_EQ(modal->second.size(), 3u);
    for (const std::vector<std::string>& m : modal->second) {
      ASSERT_EQ(m.size(), 3u);
      EXPECT_EQ(m[1], "0") << m[0] << " reads sensitive under an open screen";
      EXPECT_EQ(m[2], "0") << m[0] << " acted under an open screen";
    }
    dlg->SetFocusedIndex(mainFirst);
  }
  EXPECT_EQ(run.key, platform::WideToUtf8(u"F1, " + theAppData.GetModeName(KEYMODE_MEDIA, "KOREA")));
}

// The keyboard alone, each key sent through the bus from the program's
// start: the picture is reached by Tab on its first key, Right is heard as
// F1 and Down from there as a key of the digit row, Q pressed there as Q;
// and the whole task (the key found in the picture, its multimedia page,
// the player, OK, back to the write, Enter, the box's Enter) takes at most
// 32 keys, for F1 and for Q.
TEST_F(MainWindowTest, TheWholeTaskTakesFewKeysThroughTheBus) {
  if (std::system("command -v dbus-run-session >/dev/null") != 0) GTEST_SKIP() << "no dbus-run-session";
  const auto [status, out] = RunDriver("--task " KORVANE_DEMO_PROGRAM);
  if (status == kSkipped) GTEST_SKIP() << "no AT-SPI bus launcher, Xvfb or python3-pyatspi";
  EXPECT_EQ(status, 0) << out;
  std::map<std::string, std::vector<std::string>> heard, tasks;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("heard ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 6);
      heard[tag] = fields;
    } else if (line.rfind("task ", 0) == 0) {
      const std::size_t space = line.find(' ', 5);
      tasks[line.substr(5, space - 5)] = Fields(line.substr(space + 1));
    }
  }
  ASSERT_TRUE(Start(sim::kDefaultDeviceType, 1080));
  theAppData.m_strLanguage = "KOREA";
  const auto keyName = [&](const char16_t* legend) {
    for (const platform::AccessibleItem& o : dlg->AccessibleItems()) {
      if (o.control >= 0 || o.id >= static_cast<int>(dlg->m_skinItems.size())) continue;
      if (SkinText(dlg->m_skinItems[static_cast<std::size_t>(o.id)].m_mapCaption, "en-US") == legend) {
        return platform::WideToUtf8(o.name);
      }
    }
    return std::string("(no key)");
  };
  const auto nameHeard = [&](const std::string& moment) {
    const auto it = heard.find(moment);
    return it == heard.end() || it->second.size() < 3 ? std::string("(nothing heard)") : it->second[2];
  };
  EXPECT_EQ(nameHeard("picture KOREA"), keyName(u"Esc"));
  EXPECT_EQ(nameHeard("pictureright KOREA"), keyName(u"F1"));
  const std::string down = nameHeard("picturedown KOREA");
  EXPECT_TRUE(down == keyName(u"1") || down == keyName(u"2") || down == keyName(u"~")) << down;
  EXPECT_EQ(nameHeard("pictureq KOREA"), keyName(u"Q"));
  for (const char* key : {"F1", "Q"}) {
    SCOPED_TRACE(key);
    const auto it = tasks.find(key);
    ASSERT_NE(it, tasks.end()) << "the task never ended:\n" << out;
    ASSERT_GE(it->second.size(), 2u);
    EXPECT_LE(std::stoi(it->second[0]), 32) << "keys for the whole task";
    EXPECT_EQ(it->second[1],
              key + std::string(", ") + platform::WideToUtf8(theAppData.GetModeName(KEYMODE_MEDIA, "KOREA")));
  }
}

// Orca itself on the demo's bus: what it says at its start, after a box and
// a screen closed, on each press of the layer switch in every language and
// when a page is shown from its tab.
TEST_F(MainWindowTest, OrcaSaysWhereTheFocusIsAndWhatChanged) {
  if (std::system("command -v dbus-run-session >/dev/null") != 0) GTEST_SKIP() << "no dbus-run-session";
  const auto [status, out] = RunDriver("--orca " KORVANE_DEMO_PROGRAM);
  if (status == kSkipped) GTEST_SKIP() << "no Orca, AT-SPI bus launcher, Xvfb or python3-pyatspi";
  // "moment language" -> what Orca said, in order.
  std::map<std::string, std::vector<std::string>> said;
  // Read from the tree once Orca stopped: window, role, name of the focus.
  std::vector<std::string> treeFocus;
  std::string failure;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("orca ", 0) == 0) {
      auto [tag, fields] = Tagged(line, 5);
      said[tag].push_back(fields.empty() ? std::string() : fields[0]);
    } else if (line.rfind("tree focus\t", 0) == 0) {
      treeFocus = Fields(line.substr(11));
    } else if (line.rfind("failure ", 0) == 0) {
      failure = line.substr(8);
    }
  }
  EXPECT_EQ(status, 0) << failure << "\n" << out;

  ASSERT_TRUE(Start(sim::kDefaultDeviceType, 1080));
  const auto nameOf = [&](int id, const char* language) {
    theAppData.m_strLanguage = language;
    const int index = dlg->FindItemById(id);
    for (const platform::AccessibleItem& item : dlg->AccessibleItems()) {
      if (item.id == index && item.control < 0) return platform::WideToUtf8(item.name);
    }
    return std::string("(no object)");
  };
  const auto lastSaid = [&](const std::string& moment) {
    const auto it = said.find(moment);
    return it == said.end() || it->second.empty() ? std::string("(never reached)") : it->second.back();
  };
  const auto all = [&](const std::string& moment) {
    std::string text;
    for (const std::string& s : said[moment]) text += s + "\n";
    return text;
  };
  // Its start, and back from the box and the screen: the window, then the
  // item with the focus, last.
  const std::string first = platform::WideToUtf8(FocusedObject(*dlg).name);
  EXPECT_EQ(lastSaid("start KOREA"), first + " push button.") << all("start KOREA");
  EXPECT_EQ(lastSaid("box KOREA"), nameOf(ITEM_WRITE_KEYS, "KOREA") + " push button.") << all("box KOREA");
  EXPECT_EQ(lastSaid("screen KOREA"), nameOf(ITEM_TRIGGER, "KOREA") + " push button.") << all("screen KOREA");
  // The layer switch: a check box named by the Fn layer, its state heard on
  // each press.
  for (const char* language : {"KOREA", "en-US", "zh-CN"}) {
    SCOPED_TRACE(language);
    const std::string in = std::string(" ") + language;
    theAppData.m_strLanguage = language;
    const std::string fn = platform::WideToUtf8(SkinText(dlg->Item(ITEM_LABEL_LAYER_FN).m_mapCaption, language));
    EXPECT_EQ(lastSaid("layerreach" + in), fn + " check box not checked.") << all("layerreach" + in);
    EXPECT_EQ(lastSaid("layer0" + in), "checked") << all("layer0" + in);
    EXPECT_EQ(lastSaid("layer1" + in), "not checked") << all("layer1" + in);
  }
  // The keyboard picture, one stop entered on Esc: Right is heard as F1,
  // Down from there as a key of the digit row, a key pressed as that key.
  const auto keyHeard = [&](const std::string& moment, const char16_t* legend) {
    for (const platform::AccessibleItem& o : dlg->AccessibleItems()) {
      if (o.control >= 0 || o.id >= static_cast<int>(dlg->m_skinItems.size())) continue;
      if (SkinText(dlg->m_skinItems[static_cast<std::size_t>(o.id)].m_mapCaption, "en-US") != legend) continue;
      const std::string name = platform::WideToUtf8(o.name);
      for (const std::string& s : said[moment]) {
        if (s.rfind(name + " ", 0) == 0 || s.rfind(name + ".", 0) == 0) return true;
      }
    }
    return false;
  };
  theAppData.m_strLanguage = "KOREA";
  EXPECT_TRUE(keyHeard("picture KOREA", u"Esc")) << all("picture KOREA");
  EXPECT_TRUE(keyHeard("pictureright KOREA", u"F1")) << all("pictureright KOREA");
  EXPECT_TRUE(keyHeard("picturedown KOREA", u"1") || keyHeard("picturedown KOREA", u"2") ||
              keyHeard("picturedown KOREA", u"~"))
      << all("picturedown KOREA");
  EXPECT_TRUE(keyHeard("pictureq KOREA", u"Q")) << all("pictureq KOREA");
  EXPECT_TRUE(keyHeard("picturef1 KOREA", u"F1")) << all("picturef1 KOREA");
  // The key settings of F1, walked here with the same keys: Orca names
  // each focus the screen moves to. The page tabs are one stop (the page
  // shown), Right shows the next page at once; a page's functions are one
  // stop, Down moves among them and checks; a Tab round from there comes
  // back in as many steps as the screen has stops, each heard by name.
  theAppData.m_strLanguage = "KOREA";
  int f1 = -1;
  for (const SkinItem& item : dlg->m_skinItems) {
    if (item.m_nKeyIndex > 0 && SkinText(item.m_mapCaption, "en-US") == u"F1") f1 = item.m_nKeyIndex;
  }
  theAppData.m_nEditKeyIndex = f1;
  CVellDialogKeyMapSettings screen;
  ASSERT_TRUE(t::Show(screen));
  const auto focusName = [&] { return platform::WideToUtf8(FocusedObject(screen).name); };
  const auto tabTo = [&](const std::string& role) {
    for (int i = 0; i < 80 && FocusedObject(screen).role != role; ++i) t::Key(screen, VK_TAB);
    return FocusedObject(screen).role == role;
  };
  ASSERT_TRUE(tabTo("page tab"));
  EXPECT_EQ(lastSaid("tabs KOREA"), focusName() + " page tab.") << all("tabs KOREA");
  for (int n = 0; n < 3; ++n) {
    const std::string moment = "page" + std::to_string(n) + " KOREA";
    t::Key(screen, VK_RIGHT);
    EXPECT_EQ(lastSaid(moment), focusName() + " page tab.") << all(moment);
  }
  ASSERT_TRUE(tabTo("radio button"));
  EXPECT_EQ(said["functions KOREA"].at(0), focusName() + ".") << all("functions KOREA");
  t::Key(screen, VK_DOWN);
  EXPECT_EQ(said["arrow KOREA"].at(0), focusName() + ".") << all("arrow KOREA");
  EXPECT_EQ(lastSaid("arrow KOREA"), "selected radio button") << all("arrow KOREA");
  // Each stop named first, by its whole name (a name heard is followed by
  // its role or a full stop).
  const auto namedFirst = [](const std::string& heard, const std::string& name) {
    return !name.empty() && heard.rfind(name, 0) == 0 && heard.size() > name.size() &&
           (heard[name.size()] == ' ' || heard[name.size()] == '.');
  };
  const std::size_t stops = screen.FocusOrder().size();
  std::size_t steps = 0;
  for (; steps < stops + 2; ++steps) {
    char moment[32];
    std::snprintf(moment, sizeof moment, "round%02zu KOREA", steps);
    if (!said.count(moment)) break;
    t::Key(screen, VK_TAB);
    EXPECT_TRUE(namedFirst(said[moment].at(0), focusName())) << moment << ": " << focusName() << "\n" << all(moment);
  }
  EXPECT_EQ(steps, stops) << "a Tab round of the multimedia page";
  // The tree read after Orca stopped holds the focus where Orca last said.
  ASSERT_EQ(treeFocus.size(), 3u) << "the tree's focus never read";
  EXPECT_EQ(treeFocus[2], focusName());
  EXPECT_EQ(treeFocus[1], "radio button");
  theAppData.m_nEditKeyIndex = 0;
  theAppData.m_strLanguage = "KOREA";
  if (HasFailure()) std::cout << "Orca said:\n" << out;
}

}  // namespace
}  // namespace maintest
