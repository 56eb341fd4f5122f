// Draws the stand-in skin pictures and packs them into the resource library
// as stored pixels (platform/core/resfile.h); the icon stays a PNG. Given
// icon files with their sizes too, draws the icon at each size into its file
// (its folder made) for the desktop's menus.
// Usage: korvane_resgen <output file> [<pixels> <icon file>]...
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/core/resfile.h"
#include "res/catalogue.h"

namespace {

// The program icon's size in the library, where the main window takes it.
constexpr int kIconPixels = 64;

std::vector<std::uint8_t> Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A skin picture as the library stores it (resfile.h): its pixels in the
// format the program draws with, so that loading it needs no image decoder.
std::vector<std::uint8_t> Stored(const QImage& drawn) {
  const bool opaque = !drawn.hasAlphaChannel();
  const QImage image = drawn.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    pixels.insert(pixels.end(), row, row + image.width());
  }
  return platform::PackPixels({image.width(), image.height(),
                               opaque ? platform::PixelKind::Opaque : platform::PixelKind::Premultiplied},
                              pixels);
}

// The file whole or not at all: written beside it, then renamed over it.
bool WriteWhole(const char* path, const std::vector<std::uint8_t>& bytes) {
  const QString out = QString::fromLocal8Bit(path);
  const QString tmp = out + QStringLiteral(".tmp");
  QFile file(tmp);
  if (!QDir().mkpath(QFileInfo(out).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
  }
  file.close();
  QFile::remove(out);
  if (!QFile::rename(tmp, out)) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: %s <output file> [<pixels> <icon file>]...\n", argv[0]);
    return 2;
  }
  struct IconFile {
    int pixels;
    const char* path;
  };
  std::vector<IconFile> iconFiles;
  for (int i = 2; i < argc; i += 2) {
    char* end = nullptr;
    const long pixels = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || pixels <= 0 || pixels > INT_MAX) {
      std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
      return 2;
    }
    iconFiles.push_back({static_cast<int>(pixels), argv[i + 1]});
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);

  std::vector<platform::ResourceEntry> entries;
  std::set<int> seen;
  auto add = [&](int id, const QImage& img) {
    if (id < 0) return;
    if (!seen.insert(id).second) {
      std::fprintf(stderr, "picture id %d given twice\n", id);
      std::exit(1);
    }
    entries.push_back({platform::ResourceType::Bitmap, static_cast<std::uint32_t>(id), Stored(img)});
  };
  for (const res::PictureSet& set : res::Catalogue()) {
    const res::Sheet sheet = set.sheet();
    res::Pictures pics = res::DrawSheet(sheet);
    const std::vector<std::string> unreadable = res::ContrastProblems(sheet, pics);
    for (const std::string& problem : unreadable) std::fprintf(stderr, "%s: %s\n", set.name.c_str(), problem.c_str());
    if (!unreadable.empty()) return 1;
    add(set.ids.background, pics.background);
    add(set.ids.hover, pics.hover);
    add(set.ids.selected, pics.selected);
  }
  entries.push_back({platform::ResourceType::Icon, res::kIconId, Png(res::DrawIcon(kIconPixels))});
  for (const IconFile& icon : iconFiles) {
    if (!WriteWhole(icon.path, Png(res::DrawIcon(icon.pixels)))) return 1;
  }

  return WriteWhole(argv[1], platform::PackResources(entries)) ? 0 : 1;
}
