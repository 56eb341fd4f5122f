// The key travel monitor on the simulated keyboard with the fake clock,
// scripted message boxes and the pictures of the resource library. Ticks of
// the monitor's timer come from the test alone (FireTimer).
#pragma once

#include <memory>
#include <vector>

#include "app/track/dialog_track.h"
#include "tests/trigger/trigger_fixture.h"

namespace tracktest {

namespace t = platform::testing;
using triggertest::Inside;

class TestTrack : public VellDialogTrack {
 public:
  using VellDialogTrack::OnClose;
  using VellDialogTrack::OnTimer;

  const SkinItem& Item(int id) { return triggertest::ItemOf(*this, id); }
  const SkinItem& Key(int keyIndex) { return Item(ITEM_KEY_BASE + keyIndex); }
  POINT Centre(int id) { return Inside(Item(id).m_rect); }
  // The key records that carry the mark of the tracked key.
  std::vector<int> MarkedKeys() const {
    std::vector<int> out;
    for (const SkinItem& item : m_skinItems) {
      if (item.m_nId > ITEM_KEY_BASE && item.m_bSelected) out.push_back(item.m_nKeyIndex);
    }
    return out;
  }
  int IdAt(POINT p) const {
    const int i = ItemAt(p);
    return i < 0 ? -1 : m_skinItems[static_cast<std::size_t>(i)].m_nId;
  }
};

// The trigger screen's fixture (services, fonts, keyboard) with a monitor.
class TrackTest : public triggertest::TriggerTest {
 protected:
  ~TrackTest() override { track.reset(); }

  // Opens a keyboard of the type and shows the monitor on it; the timer's
  // own ticks are pushed an hour away so that only Tick() reads.
  bool StartTrack(int deviceType = 1, float scale = 1.0f, const char* language = "en-US") {
    track.reset();
    Replug(deviceType);
    theApp.LoadSkins(deviceType);
    theAppData.m_fScale = scale;
    theAppData.m_strLanguage = language;
    track = std::make_unique<TestTrack>();
    if (!t::Show(*track)) return false;
    track->SetTimer(TRACK_TIMER_ID, kHourMs);
    keyboard->ClearLog();
    t::TakeInvalidated(*track);
    return true;
  }
  // One tick of the monitor's timer; false when the timer is not running.
  bool Tick() { return t::FireTimer(*track, TRACK_TIMER_ID); }
  // Whether the monitor asked to be repainted since the last call.
  bool Repainted() { return !t::TakeInvalidated(*track).empty(); }
  void ClickKey(int keyIndex) { t::LeftClick(*track, track->Centre(ITEM_KEY_BASE + keyIndex)); }

  static constexpr UINT kHourMs = 3600 * 1000;
  std::unique_ptr<TestTrack> track;
};

}  // namespace tracktest
