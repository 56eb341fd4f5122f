// The resource library "Korvane RES": skin pictures and the program icon by
// numeric id. It lies next to the program as "<name>.res", or, installed, in
// share/korvane/ beside the program's bin/. A missing library or a missing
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

  // Loads "<name>.res" from the first of its Places that holds one.
  static ResourceLibrary Load(const std::string& name = "Korvane RES");
  static ResourceLibrary LoadFile(const std::string& path);
  // Where Load looks for "<name>.res", in order: beside the program (in the
  // build folder, or installed in bin/), then in the installed data folder
  // ("../share/korvane/" from the program's folder). `programDir` ends in '/'.
  static std::vector<std::string> Places(const std::string& name, const std::string& programDir);
  // The first of `paths` that loads; an unloaded library when none does.
  static ResourceLibrary LoadFirst(const std::vector<std::string>& paths);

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
