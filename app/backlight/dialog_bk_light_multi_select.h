// The key selection screen, opened by the backlight settings screen's Multi
// Key button: the keyboard with every key framed in its working colour.
// Each click on a key toggles it in or out of the selection (the highlight
// picture marks it); Set Color asks for a colour and ends the screen with
// IDOK. Everything goes back through theAppData: the selection flags per
// key index and the chosen colour, which the opener then gives to every
// selected key. The close box and Esc end it with IDCANCEL.
#pragma once

#include "app/backlight/key_light_screen.h"

class CVellDialogBkLightMultiSelect : public CKeyLightScreen {
 public:
  CVellDialogBkLightMultiSelect();
  ~CVellDialogBkLightMultiSelect() override;

  // Close and Set Color buttons, two labels, the keys.
  void BuildLayout82() override;

 protected:
  void OnItemClick(int id, int index) override;

 private:
  void ToggleKey(SkinItem& key);
  void SetColor();
};
