// The key travel monitor, run by the trigger screen: the keyboard of the
// device's layout family with the tracked key marked, and a bar that shows
// how far that key is pressed, asked of the keyboard every 100 ms. A click on
// another key tracks that key; the choice stays in theAppData for the run.
// The monitor writes nothing to the keyboard.
#pragma once

#include "app/core/keyboard.h"
#include "app/core/skin_dialog.h"
#include "app/track/track_tables.h"

// The message of a failed reading, the same in every language, and its caption.
inline constexpr char16_t TRACK_TEXT_FAILED[] = u"Write command unsuccessful!!";
inline constexpr char16_t TRACK_TEXT_CAPTION[] = u"Korvane";

class VellDialogTrack : public CSkinDialog {
 public:
  VellDialogTrack();
  ~VellDialogTrack() override;

  // The family builders: the fixed records and the family's keys, at design
  // size (the base scales them afterwards).
  void BuildLayout82();
  void BuildLayout108();
  void BuildLayout87();
  void BuildLayout68();
  void BuildLayout99();

  // Height of the travel bar in design pixels, as last drawn.
  int m_nTravelPixels = 0;

 protected:
  void BuildLayout() override;
  // Marks the tracked key, empties the bar and starts the readings.
  void OnSkinInit() override;
  // The bar goes into the picture after the keys.
  void DrawInPicture(platform::Painter& painter) override;
  void OnItemClick(int id, int index) override;
  void OnTimer(UINT id) override;
  // No key acts on the monitor but the focus keys (Tab, the arrows, and
  // Space and Enter on the focused item); Esc does nothing.
  bool OnKeyDown(UINT vk) override;
  // The window's close command: the readings stop before it ends.
  void OnCancel() override;
  void OnDestroy() override;
  // A help request (F1) shows nothing.
  bool OnHelpInfo();

 private:
  void BuildFamily(LayoutFamily family);
  // The first key record that carries the tracked key, or null.
  SkinItem* TrackedRecord();
  void MarkTrackedKey();
  void TrackKey(SkinItem& item);
  void ReadTravel();
  // After a failed reading: true when the keyboard has gone and a window
  // that reports the loss has been told, so this screen shows no message.
  bool LeftToTheMainWindow();
  void StopReadings();
  void End();

  LayoutFamily m_family = LayoutFamily::None;
  // Readings run from initialisation until the monitor ends; a tick that
  // comes later reads nothing.
  bool m_bReading = false;
};
