// A saved file must survive a power loss right after the save: its bytes
// reach the disk before the rename puts it in place, and the folder after.
// This test binary answers fsync itself (tests/platform/sync_log.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"
#include "tests/platform/sync_log.h"
#include "tests/platform/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(XmlDurableSave, TheFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  // The whole text at once, and in pieces.
  const struct {
    const char* name;
    bool (*save)(const std::u16string& path);
  } ways[] = {
      {"whole", [](const std::u16string& path) { return CXmlDocument::SaveFile(path, u"<a/>", nullptr, nullptr); }},
      {"in pieces",
       [](const std::u16string& path) {
         XmlFileSaver saver;
         return saver.Open(path) && saver.Write("<a") && saver.Write("/>") && saver.Commit();
       }},
  };
  const testscratch::ScratchFolder scratch("korvane-durable");
  ASSERT_FALSE(scratch.Path().empty());
  const fs::path dir = scratch.Path();
  for (const auto& way : ways) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "p.pro";
    std::ofstream(target, std::ios::binary) << "previous";

    std::vector<synclog::Sync> syncs;
    bool saved = false;
    {
      const synclog::Recording recording(syncs, target);
      saved = way.save(platform::Utf8ToWide(target.string()));
    }

    ASSERT_TRUE(saved) << way.name;
    ASSERT_EQ(syncs.size(), 2u) << way.name;
    // The temporary file beside the target, while the target is still old.
    EXPECT_EQ(fs::path(syncs[0].path).parent_path(), fs::canonical(dir)) << way.name;
    EXPECT_NE(fs::path(syncs[0].path).filename(), "p.pro") << way.name;
    EXPECT_EQ(syncs[0].target, "previous") << way.name;
    // Then the folder, once the new file is in place.
    EXPECT_EQ(fs::path(syncs[1].path), fs::canonical(dir)) << way.name;
    EXPECT_EQ(syncs[1].target, "<a/>") << way.name;
  }
}

}  // namespace
