// What a later start sends on the single-program socket is anyone's of the
// user's processes to write: any bytes are refused or read whole, never
// past their end, and what is read is what its own request says again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = platform::ReadShowRequest(bytes);
  if (!read) return 0;
  if (!read->file.empty() && !platform::IsHandedFile(read->file)) std::abort();
  if (platform::ReadShowRequest(platform::ShowRequest(*read)) != read) std::abort();
  return 0;
}
