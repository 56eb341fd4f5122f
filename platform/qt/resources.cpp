#include "platform/resources.h"

#include <sys/mman.h>

#include <new>
#include <optional>

#include "platform/core/file.h"
#include "platform/core/resfile.h"

namespace platform {

struct ResourceLibrary::Impl {
  // Shared with the deferred pictures, which read their bytes from it.
  std::shared_ptr<const ResourceFile> file;
  std::string path;
};

namespace {

// A file's bytes mapped read-only, as long as a picture may read them.
struct MappedFile {
  void* at = MAP_FAILED;
  std::size_t size = 0;
  ~MappedFile() {
    if (at != MAP_FAILED) ::munmap(at, size);
  }
};

}  // namespace

ResourceLibrary::ResourceLibrary() = default;
ResourceLibrary::~ResourceLibrary() = default;
ResourceLibrary::ResourceLibrary(ResourceLibrary&&) noexcept = default;
ResourceLibrary& ResourceLibrary::operator=(ResourceLibrary&&) noexcept = default;

ResourceLibrary ResourceLibrary::LoadFirst(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (ResourceLibrary lib = LoadFile(path); lib.IsLoaded()) return lib;
  }
  return {};
}

ResourceLibrary ResourceLibrary::LoadFile(const std::string& path) {
  ResourceLibrary lib;
  long long size = 0;
  const ScopedFd fd(OpenRegularFile(path, &size));
  if (fd.Get() < 0) return lib;
  constexpr long long kLimit = 512LL << 20;  // far above any skin set
  if (size <= 0 || size > kLimit) return lib;
  // Mapped, not read: start-up touches only the pages of the pictures it
  // decodes, where a copy would first fill fresh memory with the whole file.
  auto mapped = std::make_shared<MappedFile>();
  mapped->size = static_cast<std::size_t>(size);
  mapped->at = ::mmap(nullptr, mapped->size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
  if (mapped->at == MAP_FAILED) return lib;  // as for a missing library
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped->at), mapped->size);
  if (auto file = ResourceFile::Parse(bytes, mapped)) {
    lib.d_ = std::make_unique<Impl>();
    lib.d_->file = std::make_shared<const ResourceFile>(std::move(*file));
    lib.d_->path = path;
  }
  return lib;
}

bool ResourceLibrary::IsLoaded() const { return d_ != nullptr; }

const std::string& ResourceLibrary::Path() const {
  static const std::string kNone;
  return d_ ? d_->path : kNone;
}

Picture ResourceLibrary::LoadBitmap(int id) const {
  if (!d_ || id < 0) return Picture();
  auto data = d_->file->Find(ResourceType::Bitmap, static_cast<std::uint32_t>(id));
  return data.empty() ? Picture() : Picture::Deferred(d_->file, data.data(), data.size());
}

Picture ResourceLibrary::LoadIcon(int id) const {
  if (!d_ || id < 0) return Picture();
  auto data = d_->file->Find(ResourceType::Icon, static_cast<std::uint32_t>(id));
  return data.empty() ? Picture() : Picture::FromEncoded(data.data(), data.size());
}

void ResourceLibrary::Free() { d_.reset(); }

}  // namespace platform
