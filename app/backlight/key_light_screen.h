// What the backlight settings screen and its key selection screen share: the
// skinned-screen style (colour key, labels truncated and drawn after the
// stretch, centred over the owner, hover only on buttons), a working colour
// table, and the colour frame around every key drawn from it. Enter ends
// neither screen: only their buttons, Esc and the close command do.
#pragma once

#include <array>
#include <span>

#include "app/core/keyboard.h"
#include "app/core/skin_dialog.h"
#include "app/layout/screen_records.h"

// Red, green, blue per key index; entry 0 belongs to no key.
using KeyLightTable = std::array<std::array<int, 3>, KEY_ARRAY_SIZE>;

// Writes the fixed items from record 0 and the 82 keys right after them
// (id, key index and rectangle only: these screens name no key). Records
// past the array are not written.
void WriteKeyLightRecords(std::span<SkinItem> items, std::span<const FixedItem> fixed);

// The colour dialog, opened full at `initial`; true with the colour chosen.
bool AskKeyColour(HWND owner, COLORREF initial, COLORREF* chosen);
// The red, green, blue triple of a colour.
constexpr std::array<int, 3> LightComponents(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

class CKeyLightScreen : public CSkinDialog {
 public:
  // The colours the key frames show.
  KeyLightTable m_keyLight{};

  // The screen's one layout, for 82-key keyboards.
  virtual void BuildLayout82() = 0;

 protected:
  // `colours`: where the working copy comes from when the screen opens.
  CKeyLightScreen(int itemCount, const platform::Picture* background, const platform::Picture* hover,
                  const platform::Picture* selected, const KeyLightTable& colours);

  void BuildLayout() override { BuildLayout82(); }
  void OnSkinInit() override { m_keyLight = m_colours; }
  // A key's frame: the ring just outside its window rectangle in its
  // working colour, pen and brush alike.
  void DrawItemOverStretch(platform::Painter& painter, const SkinItem& item, int index) override;
  // Assistive technology: a key is named by its name on the keyboard, its
  // value is the colour its frame shows (red, green, blue).
  std::u16string KeyNameOf(const SkinItem& item) const override;
  std::u16string AccessibleValueOf(const SkinItem& item, int index) const override;

 private:
  const KeyLightTable& m_colours;
};
