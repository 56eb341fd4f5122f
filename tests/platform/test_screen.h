// A small skinned screen on the platform layer, following the mechanics
// every screen of the program shares: design-size composition with hover
// and selected copies, a smooth stretch, labels after the stretch, hover
// through the hit test, sizing bands, actions on release.
#pragma once

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/fonts.h"
#include "platform/skin.h"
#include "platform/window.h"

namespace testscreen {

// An id of zero or less leaves the item out of painting, hover and clicks; `label` marks text
// drawn over the stretch instead of a picture copy.
struct Item {
  int id = -1;
  RECT rect{};  // design pixels until the screen scales it
  bool label = false;
  bool selected = false;
  bool hover = false;
  int font = 13;
  std::u16string caption;
  COLORREF colour = RGB(200, 200, 200);
  UINT format = DT_CENTER;
};

class Screen : public platform::Window {
 public:
  Screen(platform::Picture background, platform::Picture hover, platform::Picture selected, std::vector<Item> items,
         COLORREF key, double scale)
      : items(std::move(items)),
        bg_(std::move(background)),
        hover_pic_(std::move(hover)),
        sel_pic_(std::move(selected)),
        key_(key),
        scale_(scale) {}

  std::vector<Item> items;
  // The ids released on, in order; -1 for a release on no live item.
  std::vector<int> clicked;
  std::vector<int> hit_codes;
  // The client point of the latest hit test; OnPaint picks hover copies by it.
  POINT mouse{0, 0};
  int paints = 0;

 protected:
  bool OnInitDialog() override {
    SetColorKey(key_);
    RECT r = platform::SkinnedWindowRect(bg_.Size(), scale_, platform::GetScreenSize());
    MoveWindow(r.left, r.top, r.Width(), r.Height());
    for (Item& it : items) {
      // Label fonts scale and gain one before truncation: font 13 at scale 1.5 gives 20.5, so
      // index 20 before clamping.
      if (it.label) it.font = platform::ClampFontIndex(static_cast<int>(it.font * scale_ + 1));
      // From here on the rects are scaled client pixels; OnPaint takes them back through
      // DesignArea for copies onto the design-size canvas.
      it.rect = platform::ScaleRect(it.rect, scale_);
    }
    return true;
  }

  void OnPaint(platform::Painter& p) override {
    ++paints;
    const int w = bg_.Width(), h = bg_.Height();
    platform::Canvas canvas(w, h);
    {
      platform::Painter c(canvas);
      c.DrawPicture(bg_, 0, 0);
      for (const Item& it : items) {
        if (it.id <= 0 || it.label) continue;
        RECT area = platform::DesignArea(it.rect, scale_);
        if (it.selected) {
          c.CopyArea(sel_pic_, area);
        } else if (PtInRect(it.rect, mouse)) {
          c.CopyArea(hover_pic_, area);
        }
      }
    }
    // One keyed stretch to window size; the labels go on after it, in scaled rects, so their text
    // is not stretched.
    p.StretchKeyed(canvas, {0, 0, w, h}, {0, 0, static_cast<int>(w * scale_), static_cast<int>(h * scale_)}, key_);
    for (const Item& it : items) {
      if (it.id > 0 && it.label) p.DrawText(it.caption, it.rect, it.font, it.colour, it.format);
    }
  }

  int OnNcHitTest(POINT screen) override {
    POINT pt = screen;
    ScreenToClient(&pt);
    mouse = pt;
    bool any = false;
    for (Item& it : items) {
      if (it.id <= 0 || it.label) continue;
      if (PtInRect(it.rect, pt)) {
        any = true;
        if (!it.hover) {
          // Only a change of hover invalidates the item.
          InvalidateRect(it.rect);
          it.hover = true;
        }
      } else if (it.hover) {
        InvalidateRect(it.rect);
        it.hover = false;
      }
    }
    int code;
    RECT c = GetClientRect();
    // Off every item, the last 6 pixels at the right and the bottom are sizing bands and the rest
    // drags the window: on a 200x150 client, (197, 147) gives HTBOTTOMRIGHT.
    if (any) {
      code = HTCLIENT;
    } else if (pt.x > c.right - 6 && pt.y > c.bottom - 6) {
      code = HTBOTTOMRIGHT;
    } else if (pt.x > c.right - 6) {
      code = HTRIGHT;
    } else if (pt.y > c.bottom - 6) {
      code = HTBOTTOM;
    } else {
      code = HTCAPTION;
    }
    hit_codes.push_back(code);
    return code;
  }

  // The first live item under the release takes the click.
  void OnLButtonUp(POINT pt) override {
    for (const Item& it : items) {
      if (it.id > 0 && !it.label && PtInRect(it.rect, pt)) {
        clicked.push_back(it.id);
        return;
      }
    }
    clicked.push_back(-1);
  }

 private:
  platform::Picture bg_, hover_pic_, sel_pic_;
  COLORREF key_;
  double scale_;
};

}  // namespace testscreen
