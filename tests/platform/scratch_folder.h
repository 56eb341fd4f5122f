// Tests: a scratch folder of the test's own, with a name no other run has
// (test runs of other checkouts or users, or an earlier process that had
// this process id, may run beside it or have left theirs), removed with the
// object. Path() is empty when none could be made.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testscratch {

class ScratchFolder {
 public:
  // Named "<prefix>-" and six characters of its own, in the temporary folder.
  explicit ScratchFolder(const std::string& prefix = "korvane-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testscratch
