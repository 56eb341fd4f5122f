// The resource library "Korvane RES": skin pictures and the program icon by
// numeric id, from the first of the places the program names that holds it
// (app/core/vell_app.h: SkinLibraryPlaces). A missing library or a missing
// id is not an error here: the picture is null and screens draw without it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/draw.h"

namespace platform {

class ResourceLibrary {
 public:
  ResourceLibrary();
  ~ResourceLibrary();
  ResourceLibrary(ResourceLibrary&&) noexcept;
  ResourceLibrary& operator=(ResourceLibrary&&) noexcept;

  static ResourceLibrary LoadFile(const std::string& path);
  // The first of `paths` that loads; an unloaded library when none does.
  static ResourceLibrary LoadFirst(const std::vector<std::string>& paths);

  bool IsLoaded() const;
  // The path it was loaded from, as given; empty when not loaded.
  const std::string& Path() const;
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
