// The backlight settings screen: the keyboard picture with a frame in every
// key's colour. A key opens the colour dialog for it; Set All gives every
// key one colour, Multi Key gives the keys chosen on the key selection
// screen one colour, Default makes them all black, Read takes the
// keyboard's colours. All of that changes only the working copy m_keyLight:
// OK stores it in theAppData, Write stores it and writes it to the
// keyboard; Cancel, the close box and Esc drop it.
//
// Opened by the main window's backlight button, which only 82-key
// keyboards have.
#pragma once

#include "app/backlight/key_light_screen.h"

class CVellDialogBkLightSettings : public CKeyLightScreen {
 public:
  CVellDialogBkLightSettings();
  ~CVellDialogBkLightSettings() override;

  // 8 buttons, 8 labels, then the keys.
  void BuildLayout82() override;

 protected:
  void OnItemClick(int id, int index) override;

 private:
  void PickKeyColour(int keyIndex);
  void SetAll();
  void Default();
  void Read();
  void Write();
  void Store();
  void MultiKey();
  // Runs a colour transfer; false (after saying so, unless the program is
  // ending) when it did not complete.
  bool RunLightJob(int job);
  void Repaint() { Invalidate(); }
};
