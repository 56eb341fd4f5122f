// Draws the stand-in skin pictures and packs them into the resource library.
// Usage: korvane_resgen <output file>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/core/resfile.h"
#include "res/catalogue.h"

namespace {

std::vector<std::uint8_t> Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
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
    entries.push_back({platform::ResourceType::Bitmap, static_cast<std::uint32_t>(id), Png(img)});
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
  entries.push_back({platform::ResourceType::Icon, res::kIconId, Png(res::DrawIcon(64))});

  std::vector<std::uint8_t> bytes = platform::PackResources(entries);
  QString out = QString::fromLocal8Bit(argv[1]);
  QString tmp = out + QStringLiteral(".tmp");
  QFile file(tmp);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  file.close();
  QFile::remove(out);
  if (!QFile::rename(tmp, out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
