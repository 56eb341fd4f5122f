// The resource library's container must reject any malformed file without
// reading outside it, and its stored pixels any damaged picture without
// writing outside the pixels they claim.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/resfile.h"

// Pictures larger than this are not inflated: the fuzzer looks for faults,
// not for the memory a large picture takes.
constexpr std::size_t kMaxPixels = 1 << 16;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = platform::ResourceFile::Parse(std::vector<std::uint8_t>(data, data + size));
  if (!file) return 0;
  for (std::uint32_t id = 0; id < 4; ++id) {
    for (auto type : {platform::ResourceType::Bitmap, platform::ResourceType::Icon}) {
      auto span = file->Find(type, id);
      volatile std::uint8_t sink = 0;
      for (std::uint8_t b : span) sink = static_cast<std::uint8_t>(sink ^ b);
      (void)sink;
      const auto picture = platform::StoredPictureOf(span);
      if (!picture || static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) > kMaxPixels) {
        continue;
      }
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture->width) *
                                        static_cast<std::size_t>(picture->height));
      platform::UnpackPixels(span, pixels);
    }
  }
  return 0;
}
