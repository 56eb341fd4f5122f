// The container of the resource library "Korvane RES": numbered pictures and
// icons, each stored as picture bytes: stored pixels (below), or an encoded
// image (PNG) that the image loader decodes.
//
//   bytes 0..7   "KVRES\0" followed by version 1 as two bytes (1, 0)
//   bytes 8..11  entry count n (little-endian, as every number here)
//   n entries    type (2 bitmap, 14 icon), id, offset, size: four u32 each
//   then         the data of the entries, at their offsets
//
// The reader checks every entry against the file's size; a malformed file is
// rejected as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

enum class ResourceType : std::uint32_t { Bitmap = 2, Icon = 14 };

struct ResourceEntry {
  ResourceType type = ResourceType::Bitmap;
  std::uint32_t id = 0;
  std::vector<std::uint8_t> data;
};

// Packs entries in the order given.
std::vector<std::uint8_t> PackResources(const std::vector<ResourceEntry>& entries);

// A picture as the library stores it: its pixels as the program draws them,
// as runs of equal pixels, deflated. Skin pictures are large areas of few
// colours: loading one inflates a tenth of its pixel bytes and fills the
// rest, several times quicker than decoding a PNG of it.
//
//   bytes 0..3   "KVPX"
//   bytes 4..15  width, height, kind: u32 each
//   then         a zlib stream of runs, each a count (1 or more) and the
//                pixel it repeats (0xAARRGGBB), u32 each, little-endian; the
//                runs cover width x height pixels row after row from the top
//                and the stream ends with the bytes
enum class PixelKind : std::uint32_t {
  Opaque = 1,         // alpha 0xFF everywhere
  Premultiplied = 2,  // colours premultiplied by alpha
};

struct StoredPicture {
  int width = 0;
  int height = 0;
  PixelKind kind = PixelKind::Opaque;
};

// Packs `pixels` (width x height, row after row); empty when they are not
// that many.
std::vector<std::uint8_t> PackPixels(const StoredPicture& picture, std::span<const std::uint32_t> pixels);
// True when the bytes begin with the stored-picture mark, whether or not
// the header after it reads: such bytes are never an encoded image.
bool HasStoredPictureMark(std::span<const std::uint8_t> bytes);
// The stored picture the bytes begin with; nullopt when they hold none (an
// encoded image) or its header is malformed or beyond kMaxStoredPixelBytes.
std::optional<StoredPicture> StoredPictureOf(std::span<const std::uint8_t> bytes);
// Unpacks the pixels of the stored picture in `bytes` into `out`, which
// holds exactly its width x height; false when its runs do not cover exactly
// that many or the stream is damaged. Pixels of an opaque picture come out
// with alpha 0xFF whatever the stream holds: drawing relies on it.
bool UnpackPixels(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> out);
// The most pixel bytes a stored picture may claim: the image loader's own
// limit for an encoded one.
constexpr std::size_t kMaxStoredPixelBytes = 256u << 20;

class ResourceFile {
 public:
  // Takes the whole file; nullopt when it is not a well-formed container.
  static std::optional<ResourceFile> Parse(std::vector<std::uint8_t> bytes);
  // The same over bytes that `owner` keeps in place (a mapped file).
  static std::optional<ResourceFile> Parse(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner);
  // The data of the first entry of that type and id; empty when there is none.
  std::span<const std::uint8_t> Find(ResourceType type, std::uint32_t id) const;
  std::size_t Count() const { return index_.size(); }

 private:
  struct Slot {
    std::uint32_t type, id, offset, size;
  };
  std::shared_ptr<const void> owner_;
  std::span<const std::uint8_t> bytes_;
  std::vector<Slot> index_;
};

}  // namespace platform
