// Byte-order marks, encodings, the declared encoding and file errors.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"
#include "tests/platform/other_user.h"
#include "tests/platform/special_files.h"
#include "tests/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class XmlFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    dir_ = scratch_.Path();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::u16string Path(const std::string& name) const {
    return platform::Utf8ToWide((dir_ / name).string());
  }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testscratch::ScratchFolder scratch_{"korvane-xml"};
  fs::path dir_;
};

const std::u16string kProfile =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Korvane>\r\n"
    u"<x t1=\"\u00e9\u4e2d\U0001F600\"/>\r\n</Korvane>\r\n";

TEST_F(XmlFile, ProfileIsPlainUtf8AndReadsBack) {
  std::u16string log;
  int flags = 0;
  ASSERT_TRUE(CXmlDocument::SaveFile(Path("p.pro"), kProfile, &flags, &log));
  EXPECT_EQ(log, u"<converted_from encoding=\"UTF-16\" length=\"79\"/><write encoding=\"UTF-8\" length=\"84\"/>");
  const std::string bytes = ReadBytes("p.pro");
  EXPECT_EQ(bytes, platform::WideToUtf8(kProfile));
  EXPECT_EQ(bytes[0], '<');

  std::u16string text;
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("p.pro"), &flags, &log, text));
  EXPECT_EQ(text, kProfile);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(log, u"<read encoding=\"UTF-8\" length=\"84\"/><converted_to encoding=\"UTF-16\" length=\"79\"/>");
}

TEST_F(XmlFile, ByteOrderMarksBothWays) {
  struct Case {
    int flag;
    std::string mark;
    std::string body;
    std::u16string loadLog;
  };
  const Case cases[] = {
      {CXmlDocument::FILE_UTF8_BOM, "\xEF\xBB\xBF", platform::WideToUtf8(kProfile),
       u"<bom/><read encoding=\"UTF-8\" length=\"84\"/><converted_to encoding=\"UTF-16\" length=\"79\"/>"},
      {CXmlDocument::FILE_UTF16LE_BOM, "\xFF\xFE", platform::WideToBytes(platform::CP_UTF16LE, kProfile),
       u"<bom/><read encoding=\"UTF-16LE\" length=\"79\"/>"},
      {CXmlDocument::FILE_UTF16BE_BOM, "\xFE\xFF", platform::WideToBytes(platform::CP_UTF16BE, kProfile),
       u"<bom/><read encoding=\"UTF-16BE\" length=\"79\"/><endian_swap/>"},
  };
  for (const Case& c : cases) {
    int flags = c.flag;
    ASSERT_TRUE(CXmlDocument::SaveFile(Path("m.pro"), kProfile, &flags, nullptr));
    EXPECT_EQ(ReadBytes("m.pro"), c.mark + c.body);
    flags = 0;
    std::u16string log, text;
    ASSERT_TRUE(CXmlDocument::LoadFile(Path("m.pro"), &flags, &log, text));
    EXPECT_EQ(text, kProfile);
    EXPECT_EQ(flags, c.flag);
    EXPECT_EQ(log, c.loadLog);
  }
}

TEST_F(XmlFile, Utf16DropsZeroUnitsAndOddByte) {
  WriteBytes("z.xml", std::string("\xFF\xFE<\0\0\0a\0/\0>\0!", 13));
  std::u16string log, text;
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("z.xml"), nullptr, &log, text));
  EXPECT_EQ(text, u"<a/>");
  EXPECT_EQ(log, u"<bom/><read encoding=\"UTF-16LE\" length=\"5\"/><nulls_removed count=\"1\"/>");
}

TEST_F(XmlFile, Utf32WithoutMark) {
  const std::u16string text16 = u"<a t=\"\U0001F600\"/>";
  for (bool big : {false, true}) {
    WriteBytes("u.xml", platform::WideToBytes(big ? platform::CP_UTF32BE : platform::CP_UTF32LE, text16));
    std::u16string text;
    ASSERT_TRUE(CXmlDocument::LoadFile(Path("u.xml"), nullptr, nullptr, text));
    EXPECT_EQ(text, text16);
  }
}

TEST_F(XmlFile, DetectionWithoutMarkOrDeclaration) {
  std::u16string log, text;
  WriteBytes("a.txt", "hello <a/>");
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("a.txt"), nullptr, &log, text));
  EXPECT_EQ(text, u"hello <a/>");
  EXPECT_EQ(log, u"<read encoding=\"UTF-8\" length=\"10\"/><utf8_detection/>"
                 u"<converted_to encoding=\"UTF-16\" length=\"10\"/>");
  // Fails the UTF-8 test: read in the ANSI code page (windows-1252).
  WriteBytes("b.txt", "x\xC3(\x80");
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("b.txt"), nullptr, &log, text));
  EXPECT_EQ(text, u"x\u00c3(\u20ac");
  EXPECT_EQ(log, u"<read encoding=\"\" length=\"4\"/><utf8_detection/>"
                 u"<converted_to encoding=\"UTF-16\" length=\"4\"/>");
  // Zero bytes are dropped and counted.
  WriteBytes("c.txt", std::string("<\0a/>", 5));
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("c.txt"), nullptr, &log, text));
  EXPECT_EQ(text, u"<a/>");
  EXPECT_EQ(log, u"<read encoding=\"UTF-8\" length=\"5\"/><nulls_removed count=\"1\"/>"
                 u"<converted_to encoding=\"UTF-16\" length=\"4\"/>");
  // A file declared UTF-8 keeps bad sequences as replacement characters.
  WriteBytes("d.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a v=\"\xC3(\xF0\x9F\x98\"/>");
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("d.xml"), nullptr, nullptr, text));
  EXPECT_EQ(text.substr(38), u"<a v=\"\ufffd(\ufffd\"/>");
}

TEST_F(XmlFile, DeclaredLatin1BothWays) {
  for (const char* name : {"iso-8859-1", "ISO-8859-1", "latin1", "L1"}) {
    const std::string decl = std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>";
    WriteBytes("l.xml", decl + "<a v=\"\xE9\"/>");
    std::u16string log, text;
    ASSERT_TRUE(CXmlDocument::LoadFile(Path("l.xml"), nullptr, &log, text));
    EXPECT_EQ(text, platform::Utf8ToWide(decl) + u"<a v=\"\u00e9\"/>") << name;
    // Saving goes back to the same bytes; a character Latin-1 lacks is lost and logged.
    ASSERT_TRUE(CXmlDocument::SaveFile(Path("l2.xml"), text + u"\u4e2d", nullptr, &log));
    EXPECT_EQ(ReadBytes("l2.xml"), decl + "<a v=\"\xE9\"/>?");
    EXPECT_NE(log.find(u"<conversion_loss/>"), std::u16string::npos);
  }
}

TEST_F(XmlFile, OtherDeclaredCodePages) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"shift_jis", "\x82\xA0", u"\u3042"},
      {"windows-1251", "\xC0\xFF", u"\u0410\u044f"},
      {"koi8-r", "\xC1", u"\u0430"},
      {"GBK", "\xD6\xD0", u"\u4e2d"},
      {"no-such-code-page", "\x80", u"\u20ac"},  // the ANSI code page
  };
  for (const Case& c : cases) {
    const std::string decl = std::string("<?xml version=\"1.0\" encoding=\"") + c.name + "\"?>";
    WriteBytes("cp.xml", decl + "<a v=\"" + c.bytes + "\"/>");
    std::u16string text;
    ASSERT_TRUE(CXmlDocument::LoadFile(Path("cp.xml"), nullptr, nullptr, text));
    EXPECT_EQ(text, platform::Utf8ToWide(decl) + u"<a v=\"" + c.text + u"\"/>") << c.name;
    ASSERT_TRUE(CXmlDocument::SaveFile(Path("cp2.xml"), text, nullptr, nullptr));
    EXPECT_EQ(ReadBytes("cp2.xml"), decl + "<a v=\"" + c.bytes + "\"/>") << c.name;
  }
}

TEST_F(XmlFile, DeclaredEncodingRules) {
  struct Case {
    const char16_t* text;
    const char16_t* encoding;
  };
  const Case cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", u"Shift_JIS"},
      {u"<?XML version='1.0' ENCODING='koi8-r'?>", u"koi8-r"},
      {u"<?xml encoding=\"x\"?>", u""},  // the first pseudo-attribute is passed over
      {u" <?xml version=\"1.0\" encoding=\"latin1\"?>", u""},
      {u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", u"big5"},
      {u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", u""},
      {u"<body><meta http-equiv=\"Content-Type\" content=\"charset=big5\">", u""},
      {u"<html><meta http-equiv=\"Content-Type\" content=\"text/html\">", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(CXmlDocument::DeclaredEncoding(c.text), c.encoding) << platform::WideToUtf8(c.text);
  EXPECT_EQ(CXmlDocument::CodePageFromName(u"ISO-8859-1"), 28591u);
  EXPECT_EQ(CXmlDocument::CodePageFromName(u"cp1256 "), 1256u);
  EXPECT_EQ(CXmlDocument::CodePageFromName(u"UTF-8"), 65001u);
  EXPECT_EQ(CXmlDocument::CodePageFromName(u"utf-9"), 0u);
  EXPECT_EQ(CXmlDocument::CodePageFromName(std::u16string(100, u'a')), 0u);
}

TEST_F(XmlFile, Utf8Test) {
  EXPECT_TRUE(CXmlDocument::IsUtf8("plain"));
  EXPECT_TRUE(CXmlDocument::IsUtf8("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"));
  EXPECT_FALSE(CXmlDocument::IsUtf8("\xC3\x28"));
  EXPECT_FALSE(CXmlDocument::IsUtf8("\xE4\xB8"));
  EXPECT_FALSE(CXmlDocument::IsUtf8("\xF8\x80\x80\x80"));
}

TEST_F(XmlFile, Utf8ReplacementAndSurrogates) {
  EXPECT_EQ(platform::Utf8ToWide("a\xE4\xB8z"), u"a\ufffdz");  // one for the cut sequence
  EXPECT_EQ(platform::Utf8ToWide("\xED\xA0\x80"), u"\ufffd\ufffd\ufffd");  // no encoded surrogates
  EXPECT_EQ(platform::Utf8ToWide("\xC0\xAF"), u"\ufffd\ufffd");
  EXPECT_EQ(platform::Utf8ToWide("\xF4\x90\x80\x80"), u"\ufffd\ufffd\ufffd\ufffd");
  EXPECT_EQ(platform::WideToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_EQ(platform::WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

// Long texts go through the conversions in blocks and buffers: runs of ASCII
// of every length around a buffer's end, then every width of sequence.
TEST_F(XmlFile, LongTextsConvertWhole) {
  for (const std::size_t ascii : {std::size_t{7}, std::size_t{4087}, std::size_t{4088}, std::size_t{4089},
                                  std::size_t{4095}, std::size_t{4096}, std::size_t{8190}}) {
    std::string bytes(ascii, 'a');
    std::u16string wide(ascii, u'a');
    for (int i = 0; i < 3000; ++i) {
      bytes += "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80<x/>";
      wide += u"\u00e9\u4e2d\U0001F600<x/>";
    }
    EXPECT_EQ(platform::Utf8ToWide(bytes), wide) << ascii;
    EXPECT_EQ(platform::WideToUtf8(wide), bytes) << ascii;
  }
}

// Large files are read and written in pieces: every alignment of sequences,
// cut sequences and NUL bytes at a piece's end reads as the whole decodes at
// once (a unit of 17 bytes meets the pieces' ends at each of its offsets),
// and a pair of units or a lone first unit at a piece's end writes as the
// whole encodes.
TEST_F(XmlFile, LargeFilesConvertAcrossPieces) {
  constexpr std::size_t kPiecesFrom = std::size_t{4} << 20, kWritePiece = 32768;
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  const std::string unit("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\0\x98\x80\xE4\xB8z\xC0" "abc", 17);
  std::string bytes = head;
  bytes.reserve(kPiecesFrom + 2 * unit.size());
  while (bytes.size() < kPiecesFrom + unit.size()) bytes += unit;
  std::string withoutNul = bytes;
  std::erase(withoutNul, '\0');
  WriteBytes("big.xml", bytes);
  std::u16string text, log;
  int flags = 0;
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("big.xml"), &flags, &log, text));
  EXPECT_EQ(text, platform::Utf8ToWide(withoutNul));
  const std::u16string nulls =
      u"<nulls_removed count=\"" + platform::Utf8ToWide(std::to_string(bytes.size() - withoutNul.size())) + u"\"/>";
  EXPECT_NE(log.find(nulls), std::u16string::npos);
  for (const std::size_t at : {kWritePiece - 3, kWritePiece - 2, kWritePiece - 1}) {
    std::u16string wide = platform::Utf8ToWide(head);
    wide += std::u16string(at - wide.size(), u'a');
    while (wide.size() < 3 * kWritePiece) wide += u"\U0001F600\xD800x";
    ASSERT_TRUE(CXmlDocument::SaveFile(Path("big.xml"), wide, nullptr, nullptr)) << at;
    EXPECT_EQ(ReadBytes("big.xml"), platform::WideToUtf8(wide)) << at;
  }
}

TEST_F(XmlFile, FileErrors) {
  std::u16string log, text = u"old";
  EXPECT_FALSE(CXmlDocument::LoadFile(Path("missing.xml"), nullptr, &log, text));
  EXPECT_EQ(text, u"");
  EXPECT_EQ(log, u"<file_error msg=\"No such file or directory\" n=\"2\"/>");
  EXPECT_FALSE(CXmlDocument::SaveFile(Path("no/such/dir.xml"), u"<a/>", nullptr, &log));
  EXPECT_EQ(log, u"<file_error msg=\"No such file or directory\" n=\"2\"/>");
  EXPECT_FALSE(CXmlDocument::LoadFile(platform::Utf8ToWide(dir_.string()), nullptr, &log, text));
  EXPECT_NE(log.find(u"file_error"), std::u16string::npos);
}

// The log of a load or save refused with `error`.
std::u16string FileErrorLog(int error) {
  const struct {
    int error;
    std::u16string_view text;
  } texts[] = {
      {EISDIR, u"Is a directory"},  {ELOOP, u"Too many levels of symbolic links"},
      {EINVAL, u"Invalid argument"}, {ENOENT, u"No such file or directory"},
      {ENOTDIR, u"Not a directory"}, {EACCES, u"Permission denied"},
  };
  std::u16string_view text;
  for (const auto& t : texts) {
    if (t.error == error) text = t.text;
  }
  return u"<file_error msg=\"" + std::u16string(text) + u"\" n=\"" + platform::Utf8ToWide(std::to_string(error)) +
         u"\"/>";
}

// A FIFO without a writer, a device, a folder and a loop of links are no
// files to load: refused at once, and the open never waits for a writer.
TEST_F(XmlFile, OnlyRegularFilesLoad) {
  const std::string fifo = (dir_ / "fifo.pro").string();
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    filetest::FifoWatchdog watchdog(fifo);
    std::u16string log, text = u"old";
    EXPECT_FALSE(CXmlDocument::LoadFile(platform::Utf8ToWide(path), nullptr, &log, text)) << path;
    EXPECT_FALSE(watchdog.Fired()) << path;
    EXPECT_EQ(text, u"") << path;
    EXPECT_EQ(log, u"<file_error msg=\"Invalid argument\" n=\"22\"/>") << path;
  }
  const std::string path = (dir_ / "special.pro").string();
  const std::string notMade = filetest::WithEachSpecialFile(path, [&](const filetest::SpecialFile& special) {
    SCOPED_TRACE(special.name);
    filetest::FifoWatchdog watchdog(path);
    std::u16string log, text = u"old";
    EXPECT_FALSE(CXmlDocument::LoadFile(platform::Utf8ToWide(path), nullptr, &log, text));
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(text, u"");
    EXPECT_EQ(log, FileErrorLog(special.error));
  });
  if (!notMade.empty()) GTEST_SKIP() << "could not be made here:" << notMade;
}

// A save over a FIFO, a device, a folder or a loop of links is refused and
// leaves it what it was, with no temporary file beside it. A save in pieces
// is refused at its open, or, when one is put in the place of the file
// while the save is written, at its commit.
TEST_F(XmlFile, SavesReplaceOnlyRegularFiles) {
  const std::string path = (dir_ / "special.pro").string();
  const std::string notMade = filetest::WithEachSpecialFile(path, [&](const filetest::SpecialFile& special) {
    SCOPED_TRACE(special.name);
    std::u16string log;
    EXPECT_FALSE(CXmlDocument::SaveFile(platform::Utf8ToWide(path), kProfile, nullptr, &log));
    EXPECT_EQ(log, FileErrorLog(special.error));
    EXPECT_TRUE(special.isStill(path));
    {
      XmlFileSaver saver;
      EXPECT_FALSE(saver.Open(platform::Utf8ToWide(path)));
      EXPECT_FALSE(saver.Commit());
      EXPECT_TRUE(special.isStill(path));
    }
    fs::remove(path);
    WriteBytes("special.pro", "previous");
    XmlFileSaver saver;
    ASSERT_TRUE(saver.Open(platform::Utf8ToWide(path)));
    ASSERT_TRUE(saver.Write(platform::WideToUtf8(kProfile)));
    fs::remove(path);
    ASSERT_TRUE(special.make(path));
    EXPECT_FALSE(saver.Commit());
    EXPECT_TRUE(special.isStill(path));
    int count = 0;
    for (auto& e : fs::directory_iterator(dir_)) (void)e, ++count;
    EXPECT_EQ(count, 1);  // no temporary file left behind
  });
  if (!notMade.empty()) GTEST_SKIP() << "could not be made here:" << notMade;
}

// Steps that make a save's surroundings what a case needs; false when that
// cannot be done here (the case is then skipped).
namespace links {

// An owner that is neither the saver nor root. Only root may give a file to
// another user.
using usertest::AnotherUser;

bool Nothing(const fs::path&) { return true; }
bool Fifo(const fs::path& root) { return filetest::MakeFifo((root / "real/fifo").string()); }
// A folder its owner may read but not search.
bool Unsearchable(const fs::path& root) { return ::chmod((root / "real").c_str(), 0600) == 0; }
// A sticky folder that anyone may write, as /tmp.
bool Shared(const fs::path& root) { return ::chmod((root / "shared").c_str(), 01777) == 0; }
bool SharedWithAnotherUsersLink(const fs::path& root) {
  return Shared(root) && ::lchown((root / "shared/link.pro").c_str(), AnotherUser(), AnotherUser()) == 0;
}
bool SharedWithItsOwnersLink(const fs::path& root) {
  return SharedWithAnotherUsersLink(root) && ::chown((root / "shared").c_str(), AnotherUser(), AnotherUser()) == 0;
}

struct Link {
  const char* at;
  std::string to;
};

// Links in a scratch folder that holds the folders real/, links/ and
// shared/, and a save through them.
struct Case {
  const char* name;
  std::vector<Link> links;
  const char* saveAt;  // through the links
  const char* file;    // what the save writes, or keeps as it was
  bool existed;
  // Makes the rest of the case (after the links); false when that cannot
  // be done here.
  bool (*prepare)(const fs::path& root);
  int error;  // 0: the save writes the file
};

}  // namespace links

class XmlFileLinks : public XmlFile {
 protected:
  fs::path Root() const { return dir_ / "case"; }

  // Every name below `root`, links not followed, in order.
  static std::vector<fs::path> NamesBelow(const fs::path& root) {
    std::vector<fs::path> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      names.push_back(it->path());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Makes the case and saves through its links, in one piece and in pieces:
  // a save that succeeds writes the file and keeps the links; one that fails
  // leaves the links, what they name and their folders as they were, with no
  // temporary file. False when the case could not be made here.
  bool SaveThroughLinks(const links::Case& c) {
    SCOPED_TRACE(c.name);
    const fs::path root = Root();
    std::error_code ec;
    fs::permissions(root / "real", fs::perms::owner_all, ec);
    fs::remove_all(root);
    for (const char* folder : {"real", "links", "shared"}) fs::create_directories(root / folder);
    const fs::path file = root / c.file;
    if (c.existed) std::ofstream(file, std::ios::binary) << "previous";
    for (const links::Link& link : c.links) fs::create_symlink(link.to, root / link.at);
    if (!c.prepare(root)) return false;
    const fs::file_type before = fs::symlink_status(file, ec).type();
    const std::vector<fs::path> namesBefore = NamesBelow(root);
    const std::u16string at = Path("case/" + std::string(c.saveAt));
    std::u16string log;
    EXPECT_EQ(CXmlDocument::SaveFile(at, u"<a/>", nullptr, &log), c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(log, FileErrorLog(c.error));
      XmlFileSaver saver;
      EXPECT_FALSE(saver.Open(at));
      EXPECT_FALSE(saver.Commit());
      // Nothing made on the way either: no folder a link named, no file.
      EXPECT_EQ(NamesBelow(root), namesBefore);
    }
    EXPECT_EQ(fs::symlink_status(file, ec).type(), c.error == 0 ? fs::file_type::regular : before);
    fs::permissions(root / "real", fs::perms::owner_all, ec);
    EXPECT_EQ(fs::exists(file), c.existed || c.error == 0);
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(ReadBytes("case/" + std::string(c.file)), c.error == 0 ? "<a/>" : "previous");
    }
    for (const links::Link& link : c.links) {
      EXPECT_EQ(fs::read_symlink(root / link.at, ec), fs::path(link.to)) << link.at;
    }
    for (const fs::path& folder : {root, root / "real", root / "links", root / "shared"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with('.')) << "left behind: " << entry.path();
      }
    }
    return true;
  }
};

// A save through a symbolic link writes the file the link names, whether it
// is there yet or not, and keeps the link: a relative name is taken from the
// link's folder, and a chain of links is followed to its end. Links are
// followed as the system follows them: in a sticky folder that anyone may
// write, another user's link only when that user owns the folder. A link
// that cannot be followed to a file, or to a missing name in a folder that is
// there, fails the save.
TEST_F(XmlFileLinks, ASaveThroughASymbolicLinkWritesTheFileItNames) {
  using links::Nothing;
  const links::Case cases[] = {
      {"to a file", {{"link.pro", "real/target.pro"}}, "link.pro", "real/target.pro", true, Nothing, 0},
      {"to no file yet", {{"link.pro", "real/target.pro"}}, "link.pro", "real/target.pro", false, Nothing, 0},
      {"to no file yet, from another folder",
       {{"links/link.pro", "../real/target.pro"}}, "links/link.pro", "real/target.pro", false, Nothing, 0},
      {"to no file yet, by its full name",
       {{"link.pro", (Root() / "real/target.pro").string()}}, "link.pro", "real/target.pro", false, Nothing, 0},
      {"to no file yet, through a chain",
       {{"link.pro", "links/next.pro"}, {"links/next.pro", "last.pro"}, {"links/last.pro", "../real/target.pro"}},
       "link.pro", "real/target.pro", false, Nothing, 0},
      {"to a folder", {{"folder", "real"}}, "folder/target.pro", "real/target.pro", true, Nothing, 0},
      {"into a folder that is not there",
       {{"link.pro", "nowhere/target.pro"}}, "link.pro", "real/target.pro", false, Nothing, ENOENT},
      {"through a file taken for a folder",
       {{"link.pro", "plain.txt/target.pro"}}, "link.pro", "plain.txt", true, Nothing, ENOTDIR},
      {"to a FIFO", {{"link.pro", "real/fifo"}}, "link.pro", "real/fifo", true, links::Fifo, EINVAL},
      {"the saver's own, in a shared folder",
       {{"shared/link.pro", "../real/target.pro"}}, "shared/link.pro", "real/target.pro", true, links::Shared, 0},
      {"another user's, in a shared folder",
       {{"shared/link.pro", "../real/target.pro"}}, "shared/link.pro", "real/target.pro", true,
       links::SharedWithAnotherUsersLink, EACCES},
      {"another user's to no file yet, in a shared folder",
       {{"shared/link.pro", "../real/target.pro"}}, "shared/link.pro", "real/target.pro", false,
       links::SharedWithAnotherUsersLink, EACCES},
      {"another user's to a folder, in a shared folder",
       {{"shared/link.pro", "../real"}}, "shared/link.pro/target.pro", "real/target.pro", true,
       links::SharedWithAnotherUsersLink, EACCES},
      {"the shared folder's owner's",
       {{"shared/link.pro", "../real/target.pro"}}, "shared/link.pro", "real/target.pro", true,
       links::SharedWithItsOwnersLink, 0},
  };
  std::string notMade;
  for (const links::Case& c : cases) {
    if (!SaveThroughLinks(c)) notMade += std::string(" \"") + c.name + "\"";
  }
  if (!notMade.empty()) GTEST_SKIP() << "could not be made here:" << notMade;
}

TEST_F(XmlFileLinks, ASaveThroughALinkIntoAFolderItMayNotSearchFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root searches every folder";
  EXPECT_TRUE(SaveThroughLinks({"into a folder that may not be searched",
                                {{"link.pro", "real/target.pro"}},
                                "link.pro",
                                "real/target.pro",
                                false,
                                links::Unsearchable,
                                EACCES}));
}

TEST_F(XmlFile, FailedSaveKeepsThePreviousFile) {
  WriteBytes("keep.pro", "previous");
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  std::u16string log;
  EXPECT_FALSE(CXmlDocument::SaveFile(Path("keep.pro"), kProfile, nullptr, &log));
  EXPECT_NE(log.find(u"file_error"), std::u16string::npos);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(ReadBytes("keep.pro"), "previous");
}

TEST_F(XmlFile, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
  WriteBytes("ro.pro", "previous");
  fs::permissions(dir_ / "ro.pro", fs::perms::owner_read);
  std::u16string log;
  EXPECT_FALSE(CXmlDocument::SaveFile(Path("ro.pro"), kProfile, nullptr, &log));
  EXPECT_EQ(log, u"<file_error msg=\"Permission denied\" n=\"13\"/>");
  EXPECT_EQ(ReadBytes("ro.pro"), "previous");
}

TEST_F(XmlFile, FailedRenameLeavesNoTemporaryFile) {
  fs::create_directories(dir_ / "busy.pro" / "inside");
  std::u16string log;
  EXPECT_FALSE(CXmlDocument::SaveFile(Path("busy.pro"), kProfile, nullptr, &log));
  EXPECT_NE(log.find(u"file_error"), std::u16string::npos);
  int count = 0;
  for (auto& e : fs::directory_iterator(dir_)) (void)e, ++count;
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "busy.pro" / "inside"));
}

// Bytes saved in pieces make the file as they came, wherever they are cut.
TEST_F(XmlFile, PiecesSaveAsTheWholeText) {
  const std::string bytes = platform::WideToUtf8(kProfile);
  for (const size_t step : {bytes.size(), size_t{1}, size_t{7}}) {
    XmlFileSaver saver;
    ASSERT_TRUE(saver.Open(Path("p.pro"))) << step;
    for (size_t from = 0; from < bytes.size(); from += step) {
      EXPECT_TRUE(saver.Write(std::string_view(bytes).substr(from, step))) << step;
    }
    EXPECT_TRUE(saver.Write({})) << step;
    ASSERT_TRUE(saver.Commit()) << step;
    EXPECT_EQ(ReadBytes("p.pro"), bytes) << step;
  }
}

// A save in pieces that fails or is never committed leaves the old file and
// no temporary file.
TEST_F(XmlFile, AnUnfinishedSaveInPiecesKeepsThePreviousFile) {
  WriteBytes("keep.pro", "previous");
  {
    XmlFileSaver saver;
    ASSERT_TRUE(saver.Open(Path("keep.pro")));
    ASSERT_TRUE(saver.Write(platform::WideToUtf8(kProfile)));
  }
  EXPECT_EQ(ReadBytes("keep.pro"), "previous");
  int count = 0;
  for (auto& e : fs::directory_iterator(dir_)) (void)e, ++count;
  EXPECT_EQ(count, 1);

  XmlFileSaver nowhere;
  EXPECT_FALSE(nowhere.Open(Path("no/such/dir.pro")));
  EXPECT_FALSE(nowhere.Write(platform::WideToUtf8(kProfile)));
  EXPECT_FALSE(nowhere.Commit());
  XmlFileSaver unopened;
  EXPECT_FALSE(unopened.Commit());
}

TEST_F(XmlFile, SaveReplacesAndKeepsMode) {
  WriteBytes("r.pro", "previous content that is longer");
  fs::permissions(dir_ / "r.pro", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(CXmlDocument::SaveFile(Path("r.pro"), u"<a/>", nullptr, nullptr));
  EXPECT_EQ(ReadBytes("r.pro"), "<a/>");
  EXPECT_EQ(fs::status(dir_ / "r.pro").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int count = 0;
  for (auto& e : fs::directory_iterator(dir_)) (void)e, ++count;
  EXPECT_EQ(count, 1);  // no temporary file left behind
  // An empty text writes an empty file.
  std::u16string log;
  ASSERT_TRUE(CXmlDocument::SaveFile(Path("r.pro"), u"", nullptr, &log));
  EXPECT_EQ(ReadBytes("r.pro"), "");
  EXPECT_EQ(log, u"<write encoding=\"\" length=\"0\"/>");
}

TEST_F(XmlFile, LongFileNameSaves) {
  const std::string name = std::string(240, 'p') + ".pro";
  ASSERT_TRUE(CXmlDocument::SaveFile(Path(name), u"<a/>", nullptr, nullptr));
  EXPECT_EQ(ReadBytes(name), "<a/>");
}

TEST_F(XmlFile, DocumentRoundTripThroughFile) {
  CXmlDocument doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  doc.AppendElement(u"Korvane");
  doc.SetAttribute(doc.m_nCurrent, u"name", u"Caf\u00e9 & \"Bar\"");
  ASSERT_TRUE(CXmlDocument::SaveFile(Path("doc.pro"), doc.m_strText, &doc.m_nFlags, &doc.m_strLog));
  CXmlDocument back;
  ASSERT_TRUE(CXmlDocument::LoadFile(Path("doc.pro"), &back.m_nFlags, &back.m_strLog, back.m_strText));
  EXPECT_TRUE(back.ParseText());
  ASSERT_TRUE(back.FindNextElement(u"Korvane"));
  EXPECT_EQ(back.GetAttribute(u"name"), u"Caf\u00e9 & \"Bar\"");
}

}  // namespace
