// The resource library's container must reject any malformed file without
// reading outside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/resfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = platform::ResourceFile::Parse(std::vector<std::uint8_t>(data, data + size));
  if (!file) return 0;
  for (std::uint32_t id = 0; id < 4; ++id) {
    for (auto type : {platform::ResourceType::Bitmap, platform::ResourceType::Icon}) {
      auto span = file->Find(type, id);
      volatile std::uint8_t sink = 0;
      for (std::uint8_t b : span) sink = static_cast<std::uint8_t>(sink ^ b);
      (void)sink;
    }
  }
  return 0;
}
