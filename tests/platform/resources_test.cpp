#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/application.h"
#include "platform/core/resfile.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"
#include "tests/platform/special_files.h"

namespace t = platform::testing;

namespace {

std::string WriteTemp(const std::vector<std::uint8_t>& bytes) {
  std::string path = t::TempPathOfThisProcess("res-test.res");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { t::EnsureApplication(); }
};

TEST_F(ResourcesTest, TheGeneratedLibraryHoldsEveryPictureTheProgramLoads) {
  platform::ResourceLibrary lib = t::LoadBuiltResources();
  ASSERT_TRUE(lib.IsLoaded());
  platform::Picture bg = lib.LoadBitmap(139), hover = lib.LoadBitmap(140), bar = lib.LoadBitmap(141);
  ASSERT_FALSE(bg.IsNull());
  EXPECT_EQ(bg.Size(), hover.Size());
  EXPECT_EQ(bg.Size(), bar.Size());
  EXPECT_FALSE(lib.LoadIcon(128).IsNull());
  EXPECT_FALSE(lib.LoadBitmap(128).IsNull());  // the firmware picture shares the number
  // Every id the program loads is there.
  for (int id : {101, 102, 103, 107, 127, 138, 145, 257, 258, 269, 273, 305}) {
    EXPECT_FALSE(lib.LoadBitmap(id).IsNull()) << id;
  }
}

TEST_F(ResourcesTest, MissingLibraryOrIdGivesNullPictures) {
  platform::ResourceLibrary none = platform::ResourceLibrary::LoadFile(t::TempPathOfThisProcess("No Such Library.res"));
  EXPECT_FALSE(none.IsLoaded());
  EXPECT_TRUE(none.LoadBitmap(139).IsNull());
  EXPECT_EQ(none.LoadBitmap(139).Width(), 0);
  platform::ResourceLibrary lib = t::LoadBuiltResources();
  EXPECT_TRUE(lib.LoadBitmap(9999).IsNull());
  EXPECT_TRUE(lib.LoadBitmap(-1).IsNull());
  EXPECT_TRUE(lib.LoadIcon(139).IsNull());
  lib.Free();
  EXPECT_TRUE(lib.LoadBitmap(139).IsNull());
}

// A library path that names a FIFO without a writer, a device or a folder
// loads nothing, and at once.
TEST_F(ResourcesTest, OnlyARegularFileIsALibrary) {
  const std::string fifo = t::TempPathOfThisProcess("fifo.res");
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  for (const std::string& path : {fifo, std::string("/dev/zero"), platform::ProgramDir()}) {
    filetest::FifoWatchdog watchdog(fifo);
    EXPECT_FALSE(platform::ResourceLibrary::LoadFile(path).IsLoaded()) << path;
    EXPECT_FALSE(watchdog.Fired()) << path;
  }
  std::remove(fifo.c_str());
}

// A bitmap decodes on its first use, once for all its copies, and stays
// usable after the library is freed. Bytes that are no picture give a null
// picture, which draws nothing, as a missing id does.
TEST_F(ResourcesTest, BitmapsDecodeOnFirstUse) {
  platform::ResourceLibrary lib = t::LoadBuiltResources();
  ASSERT_TRUE(lib.IsLoaded());
  platform::Picture bg = lib.LoadBitmap(139);
  const platform::Picture copy = bg;
  EXPECT_FALSE(bg.IsDecoded());
  lib.Free();
  EXPECT_EQ(copy.Size(), (SIZE{385, 220}));
  EXPECT_TRUE(bg.IsDecoded());
  EXPECT_NE(bg.Alpha(200, 100), 0);

  const std::string path = WriteTemp(platform::PackResources({{platform::ResourceType::Bitmap, 7, {1, 2, 3}}}));
  platform::ResourceLibrary bad = platform::ResourceLibrary::LoadFile(path);
  ASSERT_TRUE(bad.IsLoaded());
  platform::Picture broken = bad.LoadBitmap(7);
  platform::Canvas c(4, 4, RGB(9, 9, 9));
  {
    platform::Painter p(c);
    p.DrawPicture(broken, 0, 0);
    p.CopyArea(broken, {0, 0, 4, 4});
  }
  EXPECT_TRUE(broken.IsNull());
  EXPECT_EQ(broken.Width(), 0);
  EXPECT_EQ(c.Pixel(1, 1), RGB(9, 9, 9));
  std::remove(path.c_str());
}

TEST_F(ResourcesTest, MalformedContainersAreRejectedWhole) {
  std::vector<platform::ResourceEntry> entries{{platform::ResourceType::Bitmap, 7, {1, 2, 3}},
                                               {platform::ResourceType::Icon, 7, {4, 5}}};
  auto good = platform::PackResources(entries);
  auto parsed = platform::ResourceFile::Parse(good);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Count(), 2u);
  auto data = parsed->Find(platform::ResourceType::Icon, 7);
  EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), (std::vector<std::uint8_t>{4, 5}));
  EXPECT_TRUE(parsed->Find(platform::ResourceType::Bitmap, 8).empty());

  auto truncated = good;
  truncated.pop_back();  // the last entry now runs past the end
  EXPECT_FALSE(platform::ResourceFile::Parse(truncated));
  auto bad_magic = good;
  bad_magic[0] = 'X';
  EXPECT_FALSE(platform::ResourceFile::Parse(bad_magic));
  auto huge_count = good;
  huge_count[11] = 0x7F;
  EXPECT_FALSE(platform::ResourceFile::Parse(huge_count));
  EXPECT_FALSE(platform::ResourceFile::Parse({}));

  // Through the loader: a broken file is no library; undecodable data no picture.
  EXPECT_FALSE(platform::ResourceLibrary::LoadFile(WriteTemp(truncated)).IsLoaded());
  platform::ResourceLibrary lib = platform::ResourceLibrary::LoadFile(WriteTemp(good));
  EXPECT_TRUE(lib.IsLoaded());
  EXPECT_TRUE(lib.LoadBitmap(7).IsNull());
}

// A small stored picture: 5 x 3 pixels in runs of one to three, the last
// run crossing from the second row into the third.
struct StoredCase {
  platform::StoredPicture picture;
  std::vector<std::uint32_t> pixels;
};

StoredCase Stored(platform::PixelKind kind) {
  StoredCase c{{5, 3, kind}, {}};
  constexpr int kRunOf[15] = {0, 1, 1, 2, 2, 2, 3, 4, 4, 5, 6, 6, 6, 7, 7};
  for (const int run : kRunOf) {
    const auto i = static_cast<std::uint32_t>(run);
    // Premultiplied: every other run translucent.
    const std::uint32_t alpha = kind == platform::PixelKind::Opaque || i % 2 == 1 ? 0xFFu : 0x10u * i;
    // No colour channel above the alpha, as premultiplied pixels have it.
    const std::uint32_t c8 = std::min<std::uint32_t>(0x21u * i, alpha);
    c.pixels.push_back(alpha << 24 | c8 << 16 | (c8 / 2) << 8 | (c8 / 3));
  }
  return c;
}

// Stored-picture bytes for 5 x 3 opaque pixels whose stream holds `runs`
// (count, pixel, ...) as they are, in one stored deflate block: runs the
// packer never writes.
std::vector<std::uint8_t> HandStored(const std::vector<std::uint32_t>& runs) {
  std::vector<std::uint8_t> bytes;
  const auto put = [&bytes](std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (const char c : {'K', 'V', 'P', 'X'}) bytes.push_back(static_cast<std::uint8_t>(c));
  put(5, 4);
  put(3, 4);
  put(static_cast<std::uint32_t>(platform::PixelKind::Opaque), 4);
  // zlib header, a final stored block of n bytes, the data, its Adler-32.
  const auto n = static_cast<std::uint32_t>(runs.size() * 4);
  for (const std::uint8_t b : {0x78, 0x01, 0x01}) bytes.push_back(b);
  put(n, 2);
  put(~n, 2);
  const std::size_t data = bytes.size();
  for (const std::uint32_t v : runs) put(v, 4);
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = data; i < bytes.size(); ++i) {
    a = (a + bytes[i]) % 65521;
    b = (b + a) % 65521;
  }
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>((b << 16 | a) >> shift));
  return bytes;
}

// The library's stored pixels come back exactly, in the format they name,
// through the loader as the program's pictures do.
TEST_F(ResourcesTest, StoredPixelsComeBackExactly) {
  for (const platform::PixelKind kind : {platform::PixelKind::Opaque, platform::PixelKind::Premultiplied}) {
    const StoredCase c = Stored(kind);
    const std::vector<std::uint8_t> bytes = platform::PackPixels(c.picture, c.pixels);
    ASSERT_TRUE(platform::StoredPictureOf(bytes)) << static_cast<int>(kind);
    const std::string path = WriteTemp(platform::PackResources({{platform::ResourceType::Bitmap, 9, bytes}}));
    const platform::Picture picture = platform::ResourceLibrary::LoadFile(path).LoadBitmap(9);
    std::remove(path.c_str());
    ASSERT_EQ(picture.Size(), (SIZE{5, 3})) << static_cast<int>(kind);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const std::uint32_t stored = c.pixels[static_cast<std::size_t>(y * 5 + x)];
        const int alpha = static_cast<int>(stored >> 24);
        EXPECT_EQ(picture.Alpha(x, y), alpha) << x << "," << y;
        // Where opaque, the colour as stored (translucent ones are read back
        // unpremultiplied, rounded).
        if (alpha == 0xFF) {
          EXPECT_EQ(picture.Pixel(x, y), RGB(stored >> 16 & 0xFF, stored >> 8 & 0xFF, stored & 0xFF)) << x << "," << y;
        }
      }
    }
  }
}

// Damaged stored pixels give a null picture, and are not read past.
TEST_F(ResourcesTest, DamagedStoredPixelsAreNoPicture) {
  const StoredCase c = Stored(platform::PixelKind::Opaque);
  const std::vector<std::uint8_t> good = platform::PackPixels(c.picture, c.pixels);
  const auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const auto header = [&](int width, int height, std::uint32_t kind) {
    std::vector<std::uint8_t> bytes = good;
    for (int i = 0; i < 4; ++i) {
      bytes[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (8 * i));
      bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (8 * i));
      bytes[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>(kind >> (8 * i));
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool badHeader;  // refused before any pixel is made
  } const cases[] = {
      {"stream cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 6), false},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 16), false},
      {"a stream byte changed", with(good.size() - 2, static_cast<std::uint8_t>(good[good.size() - 2] ^ 0x5A)), false},
      {"fewer pixels than the stream holds", header(5, 2, 1), false},
      {"more pixels than the stream holds", header(5, 4, 1), false},
      {"a run of no pixels", HandStored({0, 0xFF102030, 15, 0xFF102030}), false},
      {"a run past the last pixel", HandStored({10, 0xFF102030, 6, 0xFF405060}), false},
      {"a run cut short", HandStored({15, 0xFF102030, 1}), false},
      {"runs one pixel short", HandStored({14, 0xFF102030}), false},
      {"no width", header(0, 3, 1), true},
      {"no height", header(5, 0, 1), true},
      {"an unknown kind", header(5, 3, 3), true},
      {"beyond the size limit", header(9000, 8000, 1), true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(platform::StoredPictureOf(k.bytes).has_value(), !k.badHeader) << k.name;
    const platform::Picture picture = platform::Picture::FromEncoded(k.bytes.data(), k.bytes.size());
    EXPECT_TRUE(picture.IsNull()) << k.name;
    // Pixels beyond the picture's own stay as they are.
    constexpr std::uint32_t kBeyond = 0xDEADBEEF;
    std::vector<std::uint32_t> out(15 + 4, kBeyond);
    EXPECT_FALSE(platform::UnpackPixels(k.bytes, std::span<std::uint32_t>(out.data(), 15))) << k.name;
    EXPECT_EQ(std::count(out.begin() + 15, out.end(), kBeyond), 4) << k.name;
  }
  // Marked bytes whose header does not read are no picture, even where the
  // toolkit's decoders would take what follows the mark for an image.
  const std::string xbm = "\n#define k_width 8\n#define k_height 2\nstatic char k_bits[] = { 0xff, 0x0f };\n";
  const auto marked = [&xbm](std::vector<std::uint8_t> start) {
    start.insert(start.end(), xbm.begin(), xbm.end());
    return start;
  };
  std::vector<std::uint8_t> unknownKind = header(5, 3, 3);
  unknownKind.resize(16);
  const std::vector<std::uint8_t> mark = {'K', 'V', 'P', 'X'};
  struct Marked {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } const unreadable[] = {
      {"an image right after the mark", marked(mark)},
      {"an unknown kind, then an image", marked(unknownKind)},
      {"the mark alone", mark},
  };
  for (const Marked& k : unreadable) {
    EXPECT_FALSE(platform::StoredPictureOf(k.bytes)) << k.name;
    EXPECT_TRUE(platform::Picture::FromEncoded(k.bytes.data(), k.bytes.size()).IsNull()) << k.name;
  }
  // Bytes after the stream's end.
  std::vector<std::uint8_t> trailing = HandStored({15, 0xFF102030});
  trailing.push_back(0);
  EXPECT_TRUE(platform::Picture::FromEncoded(trailing.data(), trailing.size()).IsNull());
  // The good bytes, packed and by hand, for contrast.
  EXPECT_FALSE(platform::Picture::FromEncoded(good.data(), good.size()).IsNull());
  const std::vector<std::uint8_t> hand = HandStored({7, 0xFF102030, 8, 0xFF405060});
  const platform::Picture handPicture = platform::Picture::FromEncoded(hand.data(), hand.size());
  EXPECT_EQ(handPicture.Pixel(1, 1), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(handPicture.Pixel(2, 1), RGB(0x40, 0x50, 0x60));
}

// An opaque picture's pixels are opaque whatever alpha its runs hold: the
// drawing format has no alpha, and blending reads it all the same.
TEST_F(ResourcesTest, OpaqueStoredPixelsAreOpaque) {
  const std::vector<std::uint8_t> bytes = HandStored({7, 0x00102030, 8, 0x80405060});
  std::vector<std::uint32_t> out(15);
  ASSERT_TRUE(platform::UnpackPixels(bytes, out));
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i] >> 24, 0xFFu) << i;
  EXPECT_EQ(out[0], 0xFF102030u);
  EXPECT_EQ(out[14], 0xFF405060u);
}

// A window is placed before its picture is decoded: a stored picture names
// its size without decoding; a damaged one may name one and still decode
// to null; an encoded image is decoded to tell it.
TEST_F(ResourcesTest, AStoredPictureNamesItsSizeWithoutDecoding) {
  const StoredCase c = Stored(platform::PixelKind::Opaque);
  const std::vector<std::uint8_t> good = platform::PackPixels(c.picture, c.pixels);
  const platform::Picture png = platform::Picture::FromEncoded(good.data(), good.size());
  const std::string pngPath = t::TempPathOfThisProcess("size.png");
  ASSERT_TRUE(png.SavePng(pngPath));
  std::ifstream in(pngPath, std::ios::binary);
  const std::vector<std::uint8_t> encoded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(pngPath.c_str());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool decodedForIt;
    SIZE decodedSize;
  } const cases[] = {
      {"stored", good, false, {5, 3}},
      {"stored, stream cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 6), false, {0, 0}},
      {"encoded", encoded, true, {5, 3}},
  };
  for (const Case& k : cases) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(k.bytes);
    const platform::Picture picture = platform::Picture::Deferred(bytes, bytes->data(), bytes->size());
    EXPECT_EQ(picture.SizeWithoutDecoding(), (SIZE{5, 3})) << k.name;
    EXPECT_EQ(picture.IsDecoded(), k.decodedForIt) << k.name;
    EXPECT_EQ(picture.Size(), k.decodedSize) << k.name;
  }
}

// Every skin picture of the generated library is stored pixels, the form
// the program loads fastest.
TEST_F(ResourcesTest, TheGeneratedLibraryStoresPixels) {
  platform::ResourceLibrary lib = t::LoadBuiltResources();
  ASSERT_TRUE(lib.IsLoaded());
  const std::string path = lib.Path();
  std::ifstream in(path, std::ios::binary);
  auto file = platform::ResourceFile::Parse(
      std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(file) << path;
  for (int id : {101, 102, 103, 107, 127, 138, 139, 145, 257, 258, 269, 273, 305}) {
    EXPECT_TRUE(platform::StoredPictureOf(file->Find(platform::ResourceType::Bitmap, static_cast<std::uint32_t>(id))))
        << id;
  }
}

// Open descriptors of this process.
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Address space this process has mapped, in bytes.
long long MappedBytes() {
  long long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

// A library file too large for the memory left is no library, and its
// descriptor is closed all the same. In a child whose address space is
// capped, so that the allocation for the file fails.
TEST_F(ResourcesTest, ALibraryTooLargeToHoldLoadsNothingAndLeavesNoDescriptor) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator ends the program instead of failing an allocation";
#endif
  constexpr long long kFileBytes = 256LL << 20;  // below the loader's own limit
  constexpr long long kHeadroom = 64LL << 20;
  const std::string path = t::TempPathOfThisProcess("huge.res");
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kFileBytes), 0);  // sparse: takes no disk
    ::close(fd);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int before = OpenDescriptors();
    const auto limit = static_cast<rlim_t>(MappedBytes() + kHeadroom);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(10);
    bool loaded = false;
    try {
      loaded = platform::ResourceLibrary::LoadFile(path).IsLoaded();
    } catch (...) {
      ::_exit(3);
    }
    if (loaded) ::_exit(1);
    ::_exit(OpenDescriptors() == before ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::remove(path.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code == 10) GTEST_SKIP() << "the address space cannot be capped here";
  EXPECT_NE(code, 1) << "loaded";
  EXPECT_NE(code, 2) << "the descriptor was left open";
  EXPECT_NE(code, 3) << "the failed allocation escaped the loader";
  EXPECT_EQ(code, 0);
}

}  // namespace
