// Untrusted profile bytes through LoadProfile. A file that loads must come
// out of its model sound, and saving and loading that model again must give
// the same file: what a load brings in is already in range.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/core/app_data.h"
#include "app/core/profile.h"
#include "platform/core/codepage.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Aborts instead of returning, so the fuzzer records the input as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Counts levels including this list: a childless list is 1, and a list whose only child is
// childless is 2.
int ListDepth(const CItemList& list) {
  int deepest = 0;
  for (const CItemList& child : list.m_children) deepest = std::max(deepest, ListDepth(child));
  return deepest + 1;
}

// The bounds every loaded list must keep: one child per item, counts and settings within the
// profile limits, a view start from -1 up to the item count, and nesting within the level limit.
void CheckList(const CItemList& list) {
  Check(list.m_items.size() == list.m_children.size());
  Check(list.GetCount() <= PROFILE_MAX_LIST_ITEMS);
  Check(list.m_nSizeOfView >= 0 && list.m_nSizeOfView <= PROFILE_MAX_VIEW_SIZE);
  Check(list.m_nViewStartAt >= -1 && list.m_nViewStartAt <= list.GetCount());
  Check(list.m_nPlayMode >= 0 && list.m_nPlayMode <= PROFILE_MAX_PLAY_MODE);
  Check(list.m_nDelay >= 0 && list.m_nDelay <= PROFILE_MAX_DELAY);
  Check(list.m_nCycles >= 0 && list.m_nCycles <= PROFILE_MAX_CYCLES);
  Check(ListDepth(list) <= PROFILE_MAX_LIST_LEVELS + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One folder per process, made on the first input; if mkdtemp fails the files go straight into
  // /tmp.
  static const std::string dir = [] {
    char templ[] = "/tmp/korvane_fuzz_profile_XXXXXX";
    const char* made = mkdtemp(templ);
    return std::string(made ? made : "/tmp");
  }();
  const std::string in = dir + "/in.pro";
  const std::string first = dir + "/first.pro";
  const std::string second = dir + "/second.pro";
  // An input that cannot be written is skipped rather than treated as a failure.
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }

  auto d = std::make_unique<CAppData>();
  // Set before the load, as in the second load below, so both configurations write the same set of
  // keys.
  d->m_nDeviceType = 11;  // 108 keys: every key is written back
  // Inputs that fail to load are uninteresting; only files the loader accepts are checked.
  if (!d->LoadProfile(platform::Utf8ToWide(in))) return 0;
  CheckList(d->m_listPredefinedCombo);
  CheckList(d->m_listPredefinedMacro);
  CheckList(d->m_listPredefinedEmu);
  for (int s = 0; s < KEY_SLOT_COUNT; ++s) {
    const auto slot = static_cast<std::size_t>(s);
    Check(IsValidKeyMode(d->m_nMode[slot]));
    Check(d->m_nHWCode[slot] >= 0 && d->m_nHWCode[slot] <= PROFILE_MAX_HWCODE);
    CheckList(d->m_listComboKey[slot]);
  }
  for (const auto& rgb : d->m_lightArea)
    for (int c : rgb) Check(c >= 0 && c <= PROFILE_MAX_COLOUR);

  // Save, load into a fresh configuration and save again. The two files must be byte-identical, so
  // any value the first load let in survives a second load unchanged.
  Check(d->SaveProfile(platform::Utf8ToWide(first)));
  auto again = std::make_unique<CAppData>();
  again->m_nDeviceType = 11;
  Check(again->LoadProfile(platform::Utf8ToWide(first)));
  Check(again->SaveProfile(platform::Utf8ToWide(second)));
  Check(ReadAll(first) == ReadAll(second));
  return 0;
}
