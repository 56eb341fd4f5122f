// Drives the item list and the key-name operations with arbitrary rows,
// codes, modes and texts, as a damaged profile or keyboard answer could.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/core/app_data.h"

namespace {

// Reader hands out the fuzz input front to back and yields 0 once it runs out, so every read stays
// defined however short the input is.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  bool empty() const { return size == 0; }
  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // Four bytes are read big-endian, and the low two bits pick a range. Case 0 gives -4..11, case 1
  // gives -100..1099, and cases 2 and 3 give the raw 32-bit value as an int. For example, v = 5
  // has v & 3 = 1 and v >> 2 = 1, giving 1 % 1200 - 100 = -99.
  int Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    // Mostly small values, sometimes extreme ones.
    switch (v & 3) {
      case 0: return static_cast<int>(v >> 2) % 16 - 4;
      case 1: return static_cast<int>(v >> 2) % 1200 - 100;
      default: return static_cast<int>(v);
    }
  }
  std::u16string Text() {
    const std::size_t n = Byte() % 16;
    std::u16string t;
    static const char16_t kAlphabet[] = u"A <>ms-0123456789DownUP ";
    // Indexing with size - 1 leaves out the array's terminating null, so a generated text never
    // contains a zero character.
    for (std::size_t i = 0; i < n; ++i) t += kAlphabet[Byte() % (std::size(kAlphabet) - 1)];
    return t;
  }
};

// Items and children must always stay the same length, and abort makes the fuzzer keep the input
// that broke this.
void Check(const CItemList& list) {
  if (list.m_items.size() != list.m_children.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The application object is built once and kept across inputs, so modes, codes and device type
  // left by earlier inputs carry over into later ones.
  static CAppData* app = [] {
    auto* a = new CAppData();
    a->InitKeyTables();
    return a;
  }();
  Reader in{data, size};
  CItemList list;
  // Int can be negative, so the remainder can be too, and negative view sizes get exercised.
  list.m_nSizeOfView = in.Int() % 12;
  int steps = 0;
  // The 400-step cap bounds the work a single input can cause.
  while (!in.empty() && ++steps < 400) {
    switch (in.Byte() % 14) {
      case 0: list.SetItemText(in.Int(), in.Text()); break;
      case 1: list.InsertItem(in.Int(), in.Text()); break;
      case 2: list.DeleteItem(in.Int()); break;
      case 3: list.SetCursor(in.Int()); break;
      case 4: list.SetChild(in.Int(), list.GetChild(in.Int())); break;
      case 5: (void)list.GetItemText(in.Int()); break;
      case 6: list.SelectOrAppend(list.GetChild(in.Int())); break;
      case 7: list.m_nViewStartAt = in.Int(); list.m_nCursorPos = in.Int(); break;
      case 8: list.m_nSizeOfView = in.Int(); break;
      case 9: (void)app->GetKeyName(in.Int(), in.Byte() & 1); break;
      case 10: (void)app->GetDeviceCodeName(in.Int()); break;
      case 11: (void)app->ItemTextToCode(in.Text()); break;
      case 12: {
        const int key = in.Int();
        const int layer = in.Int();
        // The slot is computed in long long so that extreme keys cannot overflow. Only in-range
        // slots are written, while GetAssignmentText still receives the raw key and layer.
        const long long slot = static_cast<long long>(key) * 2 + layer;
        if (slot >= 0 && slot < KEY_SLOT_COUNT) {
          app->m_nMode[static_cast<std::size_t>(slot)] = in.Int();
          app->m_nHWCode[static_cast<std::size_t>(slot)] = in.Int();
          app->m_listComboKey[static_cast<std::size_t>(slot)] = list;
        }
        (void)app->GetAssignmentText(key, layer);
        (void)app->GetModeName(in.Int());
        break;
      }
      case 13: {
        // The remainder lies in -59..59, which reaches types with a table, types without one, and
        // the range of 50 and above.
        app->m_nDeviceType = in.Int() % 60;
        (void)app->GetDefaultKeyCode(in.Int(), in.Int());
        if (in.Byte() & 1) app->ResetToDefaults();
        break;
      }
    }
    Check(list);
    // Clearing a list that grows past 2000 items keeps memory bounded over long inputs.
    if (list.GetCount() > 2000) list.Clear();
  }
  return 0;
}
