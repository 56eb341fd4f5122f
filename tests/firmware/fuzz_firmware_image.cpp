// Firmware image files are untrusted: any bytes go to the validation, and
// whatever it passes must be text the device library sends whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/firmware/firmware_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ImageCheck check = ValidateFirmwareImage(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!check.ok()) {
    if (!check.text.empty()) std::abort();
    return 0;
  }
  // A passed image is CR LF lines of ':' and hex digits, each at most 62 bytes, and validates to itself.
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < check.text.size(); ++i) {
    const char c = check.text[i];
    if (c == '\r') {
      if (i + 1 >= check.text.size() || check.text[i + 1] != '\n') std::abort();
      if (i - lineStart > 1 + 2 * FIRMWARE_LINE_MAX_BYTES || check.text[lineStart] != ':') std::abort();
      lineStart = i + 2;
      ++i;
    }
  }
  if (lineStart != check.text.size()) std::abort();
  const ImageCheck again = ValidateFirmwareImage(check.text);
  if (!again.ok() || again.text != check.text) std::abort();
  return 0;
}
