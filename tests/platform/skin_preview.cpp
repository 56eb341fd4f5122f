// Shows the test screen on the progress dialog's pictures, to look at on a
// real display (or under Xvfb): skin_preview [scale] [milliseconds] [hover x y]
#include <QTimer>
#include <cstdlib>

#include "platform/application.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "app/core/progress_layout.h"
#include "tests/platform/test_screen.h"

int main(int argc, char** argv) {
  double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  int ms = argc > 2 ? std::atoi(argv[2]) : 0;
  platform::Application app(argc, argv);
  platform::ResourceLibrary lib = platform::ResourceLibrary::Load();
  std::vector<testscreen::Item> items;
  std::vector<SkinItem> records(PROGRESS_ITEM_COUNT);
  FillProgressItems(records.data(), static_cast<int>(records.size()));
  for (const SkinItem& record : records) {
    if (record.m_nId <= 0) continue;
    testscreen::Item it;
    it.id = record.m_nId;
    it.rect = record.m_rect;
    it.label = record.m_bLabel != 0;
    it.font = record.m_nFontSize;
    it.caption = SkinText(record.m_mapCaption, "en-US");
    items.push_back(it);
  }
  testscreen::Screen screen(lib.LoadBitmap(139), lib.LoadBitmap(140), lib.LoadBitmap(141), items, RGB(0, 0, 255),
                            scale > 0 ? scale : 1.0);
  if (ms > 0) QTimer::singleShot(ms, [] { platform::QuitAll(); });
  screen.DoModal();
  return 0;
}
