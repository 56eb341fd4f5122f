// The resource library "Korvane RES": skin pictures and the program icon by
// numeric id. It lies next to the program as "<name>.res". A missing library
// or a missing id is not an error: the picture is null and screens draw
// without it.
#pragma once

#include <memory>
#include <string>

#include "platform/draw.h"

namespace platform {

class ResourceLibrary {
 public:
  ResourceLibrary();
  ~ResourceLibrary();
  ResourceLibrary(ResourceLibrary&&) noexcept;
  ResourceLibrary& operator=(ResourceLibrary&&) noexcept;

  // Loads "<name>.res" from the program's folder.
  static ResourceLibrary Load(const std::string& name = "Korvane RES");
  static ResourceLibrary LoadFile(const std::string& path);

  bool IsLoaded() const;
  // Decoded on its first use (Picture::Deferred): null from then on if the
  // stored bytes are no picture; null at once if the id is missing.
  Picture LoadBitmap(int id) const;
  Picture LoadIcon(int id) const;
  void Free();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
