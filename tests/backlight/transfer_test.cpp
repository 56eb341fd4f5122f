// Read and Write on the simulated keyboard: the colour reports carry the
// working colours, and a transfer that does not complete says "Failed!".
#include <algorithm>
#include <array>
#include <vector>

#include "hwi/Protocol.h"
#include "platform/core/vkeys.h"
#include "tests/app/table_answers.h"
#include "tests/backlight/bk_light_fixture.h"

namespace bltest {
namespace {

using Payload = std::array<std::uint8_t, 64>;

std::vector<Payload> OutPayloads(const sim::SimKeyboard& kb) {
  std::vector<Payload> out;
  for (const auto& report : kb.OutReports()) out.push_back(report.payload());
  return out;
}

// The colour table the keyboard got, from the chunks of the write.
std::vector<std::uint8_t> SentTable(const std::vector<Payload>& out) {
  std::vector<std::uint8_t> table;
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    table.insert(table.end(), out[i].begin() + 3, out[i].begin() + 3 + out[i][2]);
  }
  return table;
}

TEST_F(BkLightTest, WriteSendsTheWorkingColours) {
  auto kb = Open(1);
  theAppData.m_lightArea[1] = {0x1FF, 2, 3};  // the low byte goes
  services.AnswerColorDialog(RGB(10, 20, 30));
  CVellDialogBkLightSettings light;
  const int result = RunModal<CVellDialogBkLightSettings>(light, [](CVellDialogBkLightSettings& s) {
    ClickKey(s, 82);
    Click(s, BKLIGHT_ITEM_WRITE);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(theAppData.m_lightArea[82], (std::array<int, 3>{10, 20, 30}));

  const auto out = OutPayloads(*kb);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0][0], 0x00);
  EXPECT_EQ(out[0][1], 0xE1);
  for (std::size_t c = 1; c <= 6; ++c) {
    EXPECT_EQ(out[c][1], 0xE0) << c;
    EXPECT_EQ(out[c][2], c < 6 ? 61 : 19) << c;
  }
  Payload end;
  end.fill(0xE6);
  EXPECT_EQ(out[7], end);
  std::vector<std::uint8_t> want(324, 0);
  want[0] = 0xFF, want[1] = 2, want[2] = 3;
  want[81 * 3] = 10, want[81 * 3 + 1] = 20, want[81 * 3 + 2] = 30;
  EXPECT_EQ(SentTable(out), want);
  const auto held = kb->Light();
  EXPECT_EQ(std::vector<std::uint8_t>(held.begin(), held.end()), want);
}

TEST_F(BkLightTest, ReadTakesTheKeyboardsColours) {
  auto kb = Open(1);
  std::array<std::uint8_t, 324> held{};
  held[6] = 7, held[7] = 8, held[8] = 9;  // key 3
  kb->SetLight(held);
  theAppData.m_lightArea[3] = {1, 1, 1};
  KeyLightTable work{};
  CVellDialogBkLightSettings light;
  const int result = RunModal<CVellDialogBkLightSettings>(light, [&](CVellDialogBkLightSettings& s) {
    Click(s, BKLIGHT_ITEM_READ);
    work = s.m_keyLight;
    EXPECT_TRUE(s.IsWindowVisible());
    Click(s, BKLIGHT_ITEM_CANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(services.MessageBoxes().empty());
  EXPECT_EQ(work[3], (std::array<int, 3>{7, 8, 9}));
  // The read itself put them there; Cancel does not take them back.
  EXPECT_EQ(theAppData.m_lightArea[3], (std::array<int, 3>{7, 8, 9}));
  EXPECT_EQ(OutPayloads(*kb)[0][1], 0xE2);
}

// A silent or unplugged keyboard: "Failed!" under the program's caption. A
// failed read changes nothing; a failed write has stored the colours and
// ends the screen all the same.
TEST_F(BkLightTest, TransfersThatFailSaySo) {
  enum class Fault { Silent, Gone, GoneMidway };
  struct Case {
    const char* name;
    Fault fault;
    int item;
    int result;
  };
  const Case cases[] = {
      {"silent read", Fault::Silent, BKLIGHT_ITEM_READ, IDCANCEL},
      {"unplugged read", Fault::Gone, BKLIGHT_ITEM_READ, IDCANCEL},
      {"unplugged write", Fault::Gone, BKLIGHT_ITEM_WRITE, IDOK},
      {"write cut off", Fault::GoneMidway, BKLIGHT_ITEM_WRITE, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services = platform::ScriptedServices();
    services.SetPassThrough(&platform::DesktopServices());
    auto kb = Open(1);
    theAppData.m_lightArea = {};
    theAppData.m_lightArea[3] = {1, 1, 1};
    switch (c.fault) {
      case Fault::Silent: kb->SetFault(sim::Fault::NoAnswer); break;
      case Fault::Gone: system.Unplug(kb); break;
      case Fault::GoneMidway: kb->UnplugAfterReports(3); break;
    }
    services.AnswerColorDialog(RGB(10, 20, 30));
    services.AnswerMessageBox(IDOK);
    KeyLightTable work{};
    CVellDialogBkLightSettings light;
    const int result = RunModal<CVellDialogBkLightSettings>(light, [&](CVellDialogBkLightSettings& s) {
      ClickKey(s, 4);
      Click(s, c.item);
      work = s.m_keyLight;
      if (c.item == BKLIGHT_ITEM_READ) t::Key(s, VK_ESCAPE);
    });
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(services.MessageBoxes().size(), 1u);
    EXPECT_EQ(services.MessageBoxes()[0].text, u"Failed!");
    EXPECT_EQ(services.MessageBoxes()[0].caption, u"Korvane");
    EXPECT_EQ(work[4], (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(work[3], (std::array<int, 3>{1, 1, 1}));
    const std::array<int, 3> stored4 = c.item == BKLIGHT_ITEM_WRITE ? std::array<int, 3>{10, 20, 30}
                                                                    : std::array<int, 3>{0, 0, 0};
    EXPECT_EQ(theAppData.m_lightArea[4], stored4);
    EXPECT_EQ(theAppData.m_lightArea[3], (std::array<int, 3>{1, 1, 1}));
    system.Remove(kb);
    theAppData.m_hwi.__closeDev();
  }
}

// Read on an 82-key model, walked through the table of answers. An answer
// that brings at least the model's keys, in chunks of any allowed length,
// shows the keyboard's colours. Any other says "Failed!" once a read and
// changes nothing: not the working colours, not the application's, not the
// library's table beyond what the protocol let it take; Write then sends
// the old colours.
TEST_F(BkLightTest, ReadTakesEveryAnswerWithTheModelsKeys) {
  const std::array<int, 3> working{10, 20, 30};
  const std::array<int, 3> held{40, 50, 60};  // the keyboard's
  auto bytesOf = [](const std::array<int, 3>& colour) {
    std::vector<std::uint8_t> bytes;
    for (int k = 1; k <= 108; ++k) {
      for (int c : colour) bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
  };
  for (const apptest::TableAnswer& answer : apptest::kTableAnswers) {
    SCOPED_TRACE(answer.name);
    services = platform::ScriptedServices();
    services.SetPassThrough(&platform::DesktopServices());
    services.AnswerMessageBox(IDOK);
    auto kb = Open(1);  // 82 keys
    const auto heldBytes = bytesOf(held);
    std::array<std::uint8_t, 324> table{};
    std::copy(heldBytes.begin(), heldBytes.end(), table.begin());
    kb->SetLight(table);
    for (int k = 1; k <= 108; ++k) theAppData.m_lightArea[static_cast<std::size_t>(k)] = working;
    const auto before = theAppData.m_lightArea;
    LightAreaArray library{};
    ASSERT_TRUE(theAppData.m_hwi.getKeyboardLightArea(library));
    answer.apply(*kb, korvane::protocol::kLightEnd);
    KeyLightTable work{};
    KeyLightTable stored{};
    int taken = 0;
    LightAreaArray after{};
    CVellDialogBkLightSettings light;
    RunModal<CVellDialogBkLightSettings>(light, [&](CVellDialogBkLightSettings& s) {
      for (int i = 0; i < answer.reads; ++i) Click(s, BKLIGHT_ITEM_READ);
      work = s.m_keyLight;
      stored = theAppData.m_lightArea;
      taken = theAppData.m_hwi.getTableBytesRead();
      theAppData.m_hwi.getKeyboardLightArea(after);
      kb->ClearLog();
      Click(s, BKLIGHT_ITEM_WRITE);
    });
    const bool accepted = apptest::Accepted(answer.table);
    if (accepted) {
      EXPECT_TRUE(services.MessageBoxes().empty());
      for (int k = 1; k <= 82; ++k) EXPECT_EQ(work[static_cast<std::size_t>(k)], held) << k;
      EXPECT_EQ(stored, work);
    } else {
      EXPECT_EQ(BoxTexts(), std::vector<std::u16string>(static_cast<std::size_t>(answer.reads), u"Failed!"));
      EXPECT_EQ(work, before);
      EXPECT_EQ(stored, before);
      EXPECT_LT(taken, 3 * 82);
      EXPECT_TRUE(std::equal(after.begin() + taken, after.end(), library.begin() + taken));
    }
    // The model's keys: after an answer with only those, the others hold
    // what the library held.
    std::vector<std::uint8_t> sent = apptest::SentTable(*kb, korvane::protocol::kLightChunk);
    sent.resize(3 * 82);
    auto want = bytesOf(accepted ? held : working);
    want.resize(3 * 82);
    EXPECT_EQ(sent, want);
    system.Remove(kb);
    theAppData.m_hwi.__closeDev();
  }
}

}  // namespace
}  // namespace bltest
