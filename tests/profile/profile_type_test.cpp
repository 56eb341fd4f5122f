// The profiles' type as the desktop knows it once installed: the package's
// shared-mime-info file in a scratch data folder of its own, the database
// made by update-mime-database, and GLib's reading of it (gio info) and Qt's
// (QMimeDatabase, through a small program of the test's own), as file
// managers and file dialogs read it.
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
    // One database of the system's types and ours, as the package installed
    // beside them makes it: Qt 6.4 lets a later database's match of its
    // content win over an earlier one's, whatever their priorities.
    const std::string packages = scratch_ + "/data/mime/packages";
    fs::create_directories(packages);
    fs::create_directories(scratch_ + "/home");
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/share/mime/packages")) {
      if (entry.path().extension() == ".xml") fs::copy_file(entry.path(), packages + "/" + entry.path().filename().string());
    }
    fs::copy_file(KORVANE_MIME_FILE, packages + "/korvane.xml", fs::copy_options::overwrite_existing);
    ASSERT_EQ(std::system(("update-mime-database " + Quoted(scratch_ + "/data/mime") + " >/dev/null 2>&1").c_str()),
              0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
  }

  // Both readers with only this database to go by, never the user's.
  std::string Environment() const {
    return "env XDG_DATA_HOME=" + Quoted(scratch_ + "/home") + " XDG_DATA_DIRS=" + Quoted(scratch_ + "/data") + " ";
  }

  // The type GLib finds for the file.
  std::string GioTypeOf(const std::string& file) const {
    const std::string out = OutputOf(Environment() + "gio info -a standard::content-type " + Quoted(file));
    const std::string key = "standard::content-type: ";
    const std::size_t at = out.find(key);
    if (at == std::string::npos) return "(none: " + out + ")";
    return out.substr(at + key.size(), out.find('\n', at) - at - key.size());
  }

  // The type Qt finds for the file.
  std::string QtTypeOf(const std::string& file) const {
    std::string out = OutputOf(Environment() + Quoted(KORVANE_QT_MIME_TYPE) + " " + Quoted(file));
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out.empty() ? "(none)" : out;
  }

  std::string scratch_;
};

// A profile is told by its content alone: named .pro or not, it is one; a
// qmake project or another XML document named .pro is not.
TEST_F(ProfileType, AProfileIsToldByItsContentWhateverItsNameAndNoOtherProIsOne) {
  const std::string saved = scratch_ + "/x.pro";
  auto data = std::make_unique<CAppData>();
  data->m_nDeviceType = 1;
  data->ResetToDefaults();
  ASSERT_TRUE(data->SaveProfile(platform::Utf8ToWide(saved)));
  const std::string renamed = scratch_ + "/My Keys";
  fs::copy_file(saved, renamed);
  const std::string otherRoot = scratch_ + "/other";
  std::ofstream(otherRoot) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Keyboards>\r\n</Keyboards>\r\n";
  const std::string otherPro = scratch_ + "/other.pro";
  fs::copy_file(otherRoot, otherPro);
  const std::string qmake = scratch_ + "/app.pro";
  std::ofstream(qmake) << "TEMPLATE = app\nTARGET = app\nQT += widgets\nSOURCES += main.cpp\n";

  struct Case {
    const char* name;
    std::string file;
    const char* type;
  };
  const Case cases[] = {
      {"a saved profile", saved, "application/x-korvane-profile"},
      {"the same without its extension", renamed, "application/x-korvane-profile"},
      {"XML of another root without an extension", otherRoot, "application/xml"},
      {"XML of another root named .pro", otherPro, "application/xml"},
      {"a qmake project", qmake, "text/plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GioTypeOf(c.file), c.type) << c.name << " (GLib)";
    EXPECT_EQ(QtTypeOf(c.file), c.type) << c.name << " (Qt)";
  }
}

}  // namespace
