// The container of the resource library "Korvane RES": numbered pictures and
// icons, each stored as encoded image bytes (PNG).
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

class ResourceFile {
 public:
  // Takes the whole file; nullopt when it is not a well-formed container.
  static std::optional<ResourceFile> Parse(std::vector<std::uint8_t> bytes);
  // The data of the first entry of that type and id; empty when there is none.
  std::span<const std::uint8_t> Find(ResourceType type, std::uint32_t id) const;
  std::size_t Count() const { return index_.size(); }

 private:
  struct Slot {
    std::uint32_t type, id, offset, size;
  };
  std::vector<std::uint8_t> bytes_;
  std::vector<Slot> index_;
};

}  // namespace platform
