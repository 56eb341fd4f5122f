#include "platform/core/resfile.h"

#include <cstring>

namespace platform {
namespace {

constexpr std::uint8_t kMagic[8] = {'K', 'V', 'R', 'E', 'S', 0, 1, 0};
constexpr std::size_t kHeader = 12;
constexpr std::size_t kEntry = 16;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<std::uint8_t> PackResources(const std::vector<ResourceEntry>& entries) {
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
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

std::optional<ResourceFile> ResourceFile::Parse(std::vector<std::uint8_t> bytes) {
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return std::nullopt;
  const std::uint64_t count = GetU32(bytes.data() + 8);
  if (count > (bytes.size() - kHeader) / kEntry) return std::nullopt;
  ResourceFile file;
  file.index_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = bytes.data() + kHeader + kEntry * i;
    Slot s{GetU32(p), GetU32(p + 4), GetU32(p + 8), GetU32(p + 12)};
    if (static_cast<std::uint64_t>(s.offset) + s.size > bytes.size()) return std::nullopt;
    file.index_.push_back(s);
  }
  file.bytes_ = std::move(bytes);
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
