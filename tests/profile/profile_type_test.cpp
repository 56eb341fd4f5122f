// The profiles' type as the desktop knows it once installed: the package's
// shared-mime-info file in a scratch data folder of its own, the database
// made by update-mime-database, and GLib's reading of it (gio info), as file
// managers read it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/app_data.h"
#include "platform/core/codepage.h"

namespace {

namespace fs = std::filesystem;

// The output of a shell command; empty when it failed.
std::string OutputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class ProfileType : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-mime-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    fs::create_directories(scratch_ + "/data/mime/packages");
    fs::copy_file(KORVANE_MIME_FILE, scratch_ + "/data/mime/packages/korvane.xml");
    ASSERT_EQ(std::system(("update-mime-database " + Quoted(scratch_ + "/data/mime") + " >/dev/null 2>&1").c_str()),
              0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
  }

  // The type GLib finds for the file, with only this data folder and the
  // system's (for application/xml) to go by.
  std::string TypeOf(const std::string& file) const {
    const std::string out =
        OutputOf("env XDG_DATA_HOME=" + Quoted(scratch_ + "/data") + " XDG_DATA_DIRS=/usr/share gio info -a " +
            "standard::content-type " + Quoted(file));
    const std::string key = "standard::content-type: ";
    const std::size_t at = out.find(key);
    if (at == std::string::npos) return "(none: " + out + ")";
    return out.substr(at + key.size(), out.find('\n', at) - at - key.size());
  }

  std::string scratch_;
};

TEST_F(ProfileType, ASavedProfileIsOneByItsNameAndByItsRootAnotherXmlIsNot) {
  const std::string saved = scratch_ + "/My Keys.pro";
  auto data = std::make_unique<CAppData>();
  data->m_nDeviceType = 1;
  data->ResetToDefaults();
  ASSERT_TRUE(data->SaveProfile(platform::Utf8ToWide(saved)));
  const std::string renamed = scratch_ + "/My Keys";
  fs::copy_file(saved, renamed);
  const std::string otherRoot = scratch_ + "/other";
  std::ofstream(otherRoot) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Keyboards>\r\n</Keyboards>\r\n";
  const std::string named = scratch_ + "/notes.pro";
  std::ofstream(named) << "keys for the next game\n";

  struct Case {
    const char* name;
    std::string file;
    const char* type;
  };
  const Case cases[] = {
      {"a saved profile", saved, "application/x-korvane-profile"},
      {"the same without its extension: by its root", renamed, "application/x-korvane-profile"},
      {"XML of another root without an extension", otherRoot, "application/xml"},
      {"a text named .pro: by its name", named, "application/x-korvane-profile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeOf(c.file), c.type) << c.name;
  }
}

}  // namespace
