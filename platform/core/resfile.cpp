/*
 * Writes and reads the resource container and the stored-picture format. Parse checks each index
 * slot against the byte count and keeps an owner alive so the span it holds stays valid; Find
 * scans that index. Stored pixels are run-length coded, then deflated. UnpackPixels checks the
 * header through StoredPictureOf, then inflates runs in fixed-size chunks straight into the
 * caller's buffer.
 */
#include "platform/core/resfile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint8_t kMagic[8] = {'K', 'V', 'R', 'E', 'S', 0, 1, 0};
// The header is the 8-byte mark plus the u32 entry count, and an index entry is four u32.
constexpr std::size_t kHeader = 12;
constexpr std::size_t kEntry = 16;
constexpr std::uint8_t kPixelsMagic[4] = {'K', 'V', 'P', 'X'};
constexpr std::size_t kPixelsHeader = 16;
// The pixels are stored little-endian and inflated straight into place.
static_assert(std::endian::native == std::endian::little);
constexpr std::size_t kRunBytes = 2 * sizeof(std::uint32_t);
constexpr std::size_t kRunsAtOnce = 4096;

// Appends low byte first whatever the host order; GetU32 reads it back the same way from unaligned
// bytes.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::size_t PixelBytes(const StoredPicture& p) {
  return static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * sizeof(std::uint32_t);
}

}  // namespace

std::vector<std::uint8_t> PackPixels(const StoredPicture& picture, std::span<const std::uint32_t> pixels) {
  // A 2 x 3 picture needs exactly 6 pixels (24 bytes); any other span gives the same empty result
  // as a zlib failure.
  if (pixels.size_bytes() != PixelBytes(picture)) return {};
  std::vector<std::uint8_t> runs;
  // Each run extends while pixels repeat, so A A A B packs as (3, A)(1, B) and no count is ever 0.
  for (std::size_t at = 0; at < pixels.size();) {
    std::size_t end = at + 1;
    while (end < pixels.size() && pixels[end] == pixels[at]) ++end;
    PutU32(runs, static_cast<std::uint32_t>(end - at));
    PutU32(runs, pixels[at]);
    at = end;
  }
  std::vector<std::uint8_t> out(kPixelsMagic, kPixelsMagic + sizeof(kPixelsMagic));
  PutU32(out, static_cast<std::uint32_t>(picture.width));
  PutU32(out, static_cast<std::uint32_t>(picture.height));
  PutU32(out, static_cast<std::uint32_t>(picture.kind));
  // compressBound is zlib's worst case, so one compress2 call always has room; the vector shrinks
  // to the packed size after it.
  uLongf packed = compressBound(static_cast<uLong>(runs.size()));
  out.resize(kPixelsHeader + packed);
  if (compress2(out.data() + kPixelsHeader, &packed, runs.data(), static_cast<uLong>(runs.size()), Z_BEST_COMPRESSION) !=
      Z_OK) {
    return {};
  }
  out.resize(kPixelsHeader + packed);
  return out;
}

bool HasStoredPictureMark(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof(kPixelsMagic) && std::memcmp(bytes.data(), kPixelsMagic, sizeof(kPixelsMagic)) == 0;
}

std::optional<StoredPicture> StoredPictureOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPixelsHeader || !HasStoredPictureMark(bytes)) return std::nullopt;
  const std::uint32_t width = GetU32(bytes.data() + 4);
  const std::uint32_t height = GetU32(bytes.data() + 8);
  const std::uint32_t kind = GetU32(bytes.data() + 12);
  if (width == 0 || height == 0) return std::nullopt;
  // The product is taken in 64 bits so huge header values cannot wrap; an 8192 x 8192 picture,
  // exactly 256 MiB, still passes.
  if (static_cast<std::uint64_t>(width) * height * sizeof(std::uint32_t) > kMaxStoredPixelBytes) return std::nullopt;
  if (kind != static_cast<std::uint32_t>(PixelKind::Opaque) &&
      kind != static_cast<std::uint32_t>(PixelKind::Premultiplied)) {
    return std::nullopt;
  }
  return StoredPicture{static_cast<int>(width), static_cast<int>(height), static_cast<PixelKind>(kind)};
}

bool UnpackPixels(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> out) {
  const std::optional<StoredPicture> picture = StoredPictureOf(bytes);
  if (!picture || out.size_bytes() != PixelBytes(*picture)) return false;
  z_stream stream{};
  // ORed into every written pixel: an opaque picture gets alpha 0xFF, while a premultiplied one
  // keeps its bytes.
  const std::uint32_t alphaFloor = picture->kind == PixelKind::Opaque ? 0xFF000000u : 0;
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(bytes.data() + kPixelsHeader);
  stream.avail_in = static_cast<uInt>(bytes.size() - kPixelsHeader);
  // The runs pass through a small buffer: a run cut at its end moves to its
  // front for the next inflate.
  std::array<std::uint32_t, 2 * kRunsAtOnce> runs;
  auto* const buffer = reinterpret_cast<Bytef*>(runs.data());
  std::size_t carried = 0;  // bytes of a cut run at the buffer's front
  std::size_t filled = 0;
  int result = Z_OK;
  bool whole = true;
  while (whole && result == Z_OK) {
    stream.next_out = buffer + carried;
    stream.avail_out = static_cast<uInt>(sizeof(runs) - carried);
    result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t held = sizeof(runs) - stream.avail_out;
    const std::size_t count = held / kRunBytes;
    for (std::size_t r = 0; r < count; ++r) {
      const std::uint32_t length = runs[2 * r];
      // Zero runs and runs beyond the pixels left fail, and comparing with the remainder cannot
      // overflow: with 10 pixels, 8 filled and a run of 3, 3 > 2 stops it.
      whole = length > 0 && length <= out.size() - filled;
      if (!whole) break;
      std::fill_n(out.data() + filled, length, runs[2 * r + 1] | alphaFloor);
      filled += length;
    }
    // With 20 bytes held, two runs are filled and the last 4 bytes move to the front.
    carried = held % kRunBytes;
    std::memmove(buffer, buffer + count * kRunBytes, carried);
  }
  // The stream must reach its end and leave no trailing input.
  const bool ended = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole && ended && carried == 0 && filled == out.size();
}

std::vector<std::uint8_t> PackResources(const std::vector<ResourceEntry>& entries) {
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  // Data begins after the header and the whole index: with two entries the first data sits at 12 +
  // 32 = 44.
  std::size_t offset = kHeader + kEntry * entries.size();
  for (const auto& e : entries) {
    PutU32(out, static_cast<std::uint32_t>(e.type));
    PutU32(out, e.id);
    PutU32(out, static_cast<std::uint32_t>(offset));
    PutU32(out, static_cast<std::uint32_t>(e.data.size()));
    offset += e.data.size();
  }
  for (const auto& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

// The vector moves into a shared owner, so the span the file keeps outlives this call.
std::optional<ResourceFile> ResourceFile::Parse(std::vector<std::uint8_t> bytes) {
  auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return Parse(std::span<const std::uint8_t>(*owned), owned);
}

std::optional<ResourceFile> ResourceFile::Parse(std::span<const std::uint8_t> bytes,
                                               std::shared_ptr<const void> owner) {
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return std::nullopt;
  const std::uint64_t count = GetU32(bytes.data() + 8);
  // Bounding count by the entries the bytes can hold keeps reserve from taking a huge header
  // value.
  if (count > (bytes.size() - kHeader) / kEntry) return std::nullopt;
  ResourceFile file;
  file.index_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = bytes.data() + kHeader + kEntry * i;
    Slot s{GetU32(p), GetU32(p + 4), GetU32(p + 8), GetU32(p + 12)};
    // Added in 64 bits so an offset near 4 GiB plus its size cannot wrap past the check.
    if (static_cast<std::uint64_t>(s.offset) + s.size > bytes.size()) return std::nullopt;
    file.index_.push_back(s);
  }
  file.owner_ = std::move(owner);
  file.bytes_ = bytes;
  return file;
}

std::span<const std::uint8_t> ResourceFile::Find(ResourceType type, std::uint32_t id) const {
  for (const Slot& s : index_) {
    if (s.type == static_cast<std::uint32_t>(type) && s.id == id) {
      return std::span<const std::uint8_t>(bytes_.data() + s.offset, s.size);
    }
  }
  return {};
}

}  // namespace platform
