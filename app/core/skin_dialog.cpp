#include "app/core/skin_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "platform/skin.h"

float UiScaleForScreenHeight(int screenHeight) {
  const double q = screenHeight / 1080.0;
  if (q <= 1.0) return 1.0f;
  if (q > 5.0) return static_cast<float>(q);
  return static_cast<float>(std::ceil(q * 2.0) / 2.0);
}

CSkinDialog::CSkinDialog(int itemCount, const SkinStyle& style)
    : m_skinItems(static_cast<std::size_t>(itemCount > 0 ? itemCount : 0)), m_style(style) {}

CSkinDialog::~CSkinDialog() { TakeAhead(); }

double CSkinDialog::Scale() const {
  const double s = theAppData.m_fScale;
  return s > 0.0 ? s : 1.0;
}

SIZE CSkinDialog::DesignSize() const { return m_pBackground ? m_pBackground->Size() : SIZE{0, 0}; }

void CSkinDialog::SetSkinPictures(const platform::Picture* background, const platform::Picture* hover,
                                  const platform::Picture* selected) {
  TakeAhead();
  m_pBackground = background;
  m_pHover = hover;
  m_pSelected = selected;
  if (!m_style.prepareAhead || !background) return;
  m_ahead.background = *background;
  if (selected) m_ahead.selected = *selected;
  // Where no worker can start, the first paint decodes them, as any other
  // screen's does.
  if (!m_aheadWorker.Start(&CSkinDialog::PrepareAhead, &m_ahead)) m_ahead = {};
}

unsigned CSkinDialog::PrepareAhead(void* ahead) {
  Ahead& a = *static_cast<Ahead*>(ahead);
  a.background.DecodeNow();
  const SIZE design = a.background.Size();
  if (design.cx > 0 && design.cy > 0) a.canvas = std::make_unique<platform::Canvas>(design.cx, design.cy);
  a.selected.DecodeNow();
  return 0;
}

void CSkinDialog::TakeAhead() {
  if (!m_aheadWorker.Joinable()) return;
  m_aheadWorker.Join();
  if (!m_canvas) m_canvas = std::move(m_ahead.canvas);
  m_ahead = {};
}

SkinItem* CSkinDialog::FindItem(int id) {
  if (id <= 0) return nullptr;
  for (SkinItem& item : m_skinItems) {
    if (item.m_nId == id) return &item;
  }
  return nullptr;
}

const SkinItem* CSkinDialog::ButtonUnder(const SkinItem& label) const {
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    if (item.m_nId <= 0 || item.m_bLabel || &item == &label || !IsShown(item, static_cast<int>(i))) continue;
    // Labels kept at design size meet the buttons there.
    const bool design = m_style.labelScale == LabelScale::Keep;
    if (LiesOver(label.m_rect, design ? platform::DesignArea(item.m_rect, Scale()) : item.m_rect)) return &item;
  }
  return nullptr;
}

std::vector<RECT> CSkinDialog::ClickAreas() const {
  std::vector<RECT> areas(m_skinItems.size());
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) areas[i] = m_skinItems[i].m_rect;
  // Labels kept at design size meet their buttons in the picture only; their
  // faces are the buttons' own there.
  if (m_style.labelScale == LabelScale::Keep) return areas;
  // The shown buttons in index order, so that the first one a label lies
  // over is the one ButtonUnder finds; looked up once for every label, as
  // this runs on each move of the pointer.
  std::vector<std::size_t> buttons;
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    if (item.m_nId > 0 && !item.m_bLabel && IsShown(item, static_cast<int>(i))) buttons.push_back(i);
  }
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& label = m_skinItems[i];
    if (label.m_nId <= 0 || !label.m_bLabel || !IsShown(label, static_cast<int>(i))) continue;
    for (std::size_t b : buttons) {
      if (!LiesOver(label.m_rect, m_skinItems[b].m_rect)) continue;
      areas[b] = ButtonFace(areas[b], label.m_rect);
      break;
    }
  }
  return areas;
}

int CSkinDialog::ItemAt(POINT client) const {
  const std::vector<RECT> areas = ClickAreas();
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    if (item.m_nId <= 0) continue;
    if (item.m_bLabel && !m_style.labelsClickable) continue;
    if (!IsClickable(item, static_cast<int>(i))) continue;
    if (PtInRect(areas[i], client)) return static_cast<int>(i);
  }
  return -1;
}

bool CSkinDialog::OnInitDialog() {
  SetColorKey(m_style.colorKey);
  PlaceWindow();
  BuildLayout();
  ScaleItems();
  FollowLanguage();
  OnSkinInit();
  FocusFirstStop();
  return true;
}

std::u16string CSkinDialog::WindowTitle() const {
  if (m_style.fixedTitle) return m_style.fixedTitle;
  if (m_style.titleLabelId <= 0) return {};
  for (const SkinItem& item : m_skinItems) {
    if (item.m_bLabel && item.m_nId == m_style.titleLabelId) {
      return SkinText(item.m_mapCaption, theAppData.m_strLanguage);
    }
  }
  return {};
}

void CSkinDialog::FollowLanguage() {
  if (m_titleLanguage == theAppData.m_strLanguage) return;
  const bool switched = m_titleLanguage.has_value();
  m_titleLanguage = theAppData.m_strLanguage;
  SetWindowText(WindowTitle());
  if (switched) NameControls();
  // Everything is read anew in the new language: the focused item is told
  // again, with its new name, once the repaint has told the names.
  if (switched && FocusedIndex() >= 0) {
    RunWhenIdle([this] {
      if (FocusedIndex() >= 0) AccessibleFocusMoved(FocusedIndex());
    });
  }
}

void CSkinDialog::DecodeWaitingPicture() {
  for (const platform::Picture* picture : {m_pBackground, m_pHover, m_pSelected}) {
    if (!picture || picture->IsDecoded()) continue;
    picture->DecodeNow();
    // One picture at a time: input that came meanwhile goes first.
    RunWhenIdle([this] { DecodeWaitingPicture(); });
    return;
  }
  m_bIdleWorkDone = true;
}

void CSkinDialog::PlaceWindow() {
  // The size alone: the background may still be decoding ahead.
  const SIZE design = m_pBackground ? m_pBackground->SizeWithoutDecoding() : SIZE{0, 0};
  const RECT r = platform::SkinnedWindowRect(design, Scale(), platform::GetScreenSize());
  MoveWindow(r.left, r.top, r.Width(), r.Height());
  if (m_style.centreOnOwner) CenterWindow();
}

int CSkinDialog::ScaledLabelFont(int fontSize, double scale, LabelScale rule) {
  if (rule == LabelScale::Keep) return fontSize;
  const double size = fontSize * scale + (rule == LabelScale::PlusOne ? 1.0 : 0.0);
  return SkinFontIndex(platform::TruncToInt(size));
}

int CSkinDialog::LabelFont(const std::u16string& text, int fontSize, const RECT& rect, UINT format) {
  return platform::FittingFontIndex(text, SharedFontIndex(fontSize), rect, format);
}

void CSkinDialog::ScaleItems() {
  const double s = Scale();
  for (SkinItem& item : m_skinItems) {
    if (item.m_bLabel || (m_style.rowCaptions && item.m_bListRow)) {
      if (m_style.labelScale == LabelScale::Keep) continue;
      item.m_nFontSize = ScaledLabelFont(item.m_nFontSize, s, m_style.labelScale);
      item.m_rect = platform::ScaleRect(item.m_rect, s);
      continue;
    }
    item.m_rect = platform::ScaleRect(item.m_rect, s);
    if (m_style.growItems) {
      item.m_rect.right += 1;
      item.m_rect.bottom += 1;
    }
  }
}

bool CSkinDialog::ShowsSelected(const SkinItem& item, int) const { return item.m_bSelected && !item.m_bLabel; }

bool CSkinDialog::ShowsHover(const SkinItem& item, int) const {
  if (m_style.hoverIdLimit > 0 && item.m_nId >= m_style.hoverIdLimit) return false;
  return !item.m_bLabel && PtInRect(item.m_rect, m_ptMouse);
}

COLORREF CSkinDialog::LabelColour(const SkinItem& item) const {
  return item.m_bSelected ? item.m_crTextSelected : item.m_crText;
}

UINT CSkinDialog::LabelFormat(const SkinItem& item) const { return static_cast<UINT>(item.m_nFormat); }

bool CSkinDialog::HasCaption(const SkinItem& item) const {
  if (m_style.hideInvisibleLabels && !item.m_bVisible) return false;
  return item.m_bLabel || (m_style.rowCaptions && item.m_bListRow);
}

void CSkinDialog::DrawLabel(platform::Painter& painter, const SkinItem& item, const RECT& rect) const {
  const std::u16string& text = SkinText(item.m_mapCaption, theAppData.m_strLanguage);
  const UINT format = LabelFormat(item);
  // Buttons and controls where the label is drawn: in the picture's pixels
  // when the label goes there.
  const bool inPicture = m_style.labelPass == LabelPass::IntoPicture;
  const auto where = [&](const RECT& client) { return inPicture ? platform::DesignArea(client, Scale()) : client; };
  RECT place = rect;
  if (const SkinItem* button = ButtonUnder(item)) place = CaptionPlace(rect, where(button->m_rect));
  // The text is clipped to its place: where the paint does not reach, it
  // would draw nothing, and fitting its font is the costly part of a label.
  if (!(format & DT_NOCLIP) && !Overlaps(place, painter.ClipBox())) return;
  if (item.m_bLabel) {
    // What a control hides of a label is no place for its text.
    std::vector<RECT> controls = ShownChildRects();
    for (RECT& control : controls) control = where(control);
    place = UncoveredPart(place, controls);
    if (place.IsEmpty()) return;
  }
  painter.DrawText(text, place, LabelFont(text, item.m_nFontSize, place, format), LabelColour(item), format);
}

void CSkinDialog::ComposePicture(const RECT& area) {
  const SIZE design = DesignSize();
  if (!m_canvas || m_canvas->Width() != design.cx || m_canvas->Height() != design.cy) {
    m_canvas = std::make_unique<platform::Canvas>(design.cx, design.cy);
  }
  const double s = Scale();
  const bool labelsInPicture = m_style.labelPass == LabelPass::IntoPicture;
  platform::Painter memory(*m_canvas);
  memory.SetClip(area);
  memory.DrawPicture(*m_pBackground, 0, 0);
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    const int index = static_cast<int>(i);
    if (item.m_nId <= 0 || !IsShown(item, index)) continue;
    const RECT itemArea = platform::DesignArea(item.m_rect, s);
    // A selected item never shows the hover picture.
    if (ShowsSelected(item, index)) {
      if (m_pSelected) memory.CopyArea(*m_pSelected, itemArea);
    } else if (ShowsHover(item, index)) {
      if (m_pHover) memory.CopyArea(*m_pHover, itemArea);
    }
    if (labelsInPicture && HasCaption(item)) {
      // Labels kept at design size lie in the picture's own pixels.
      DrawLabel(memory, item, m_style.labelScale == LabelScale::Keep ? item.m_rect : itemArea);
    }
    DrawItemInPicture(memory, item, index);
  }
  DrawInPicture(memory);
}

void CSkinDialog::OnPaint(platform::Painter& painter) {
  // A language switch repaints the screen: the title and names follow it here.
  FollowLanguage();
  TakeAhead();
  if (IsIconic()) return;
  const SIZE design = DesignSize();
  if (design.cx <= 0 || design.cy <= 0) return;
  const double s = Scale();
  const RECT whole{0, 0, design.cx, design.cy};
  const RECT window{0, 0, platform::TruncToInt(design.cx * s), platform::TruncToInt(design.cy * s)};
  ComposePicture(platform::StretchSourceArea(painter.ClipBox(), whole, window, painter.PixelRatio()));
  // Keyed: the see-through colour must not tint the window's edges.
  painter.StretchKeyed(*m_canvas, whole, window, m_style.colorKey);

  DrawOverStretch(painter);
  const bool labelsInPicture = m_style.labelPass == LabelPass::IntoPicture;
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    const int index = static_cast<int>(i);
    if (item.m_nId > 0 && !IsShown(item, index)) continue;
    DrawItemOverStretch(painter, item, index);
    if (!labelsInPicture && item.m_nId > 0 && HasCaption(item)) DrawLabel(painter, item, item.m_rect);
  }
  DrawFocusRing(painter);
  if (!m_bFirstFramePainted) {
    m_bFirstFramePainted = true;
    RunWhenIdle([this] { DecodeWaitingPicture(); });
    RunWhenIdle([this] { OnFirstFrameShown(); });
  }
}

void CSkinDialog::InvalidateItem(const SkinItem& item) {
  const double s = Scale();
  const SIZE design = DesignSize();
  const RECT whole{0, 0, design.cx, design.cy};
  const RECT window{0, 0, platform::TruncToInt(design.cx * s), platform::TruncToInt(design.cy * s)};
  const RECT reach = platform::StretchTargetArea(platform::DesignArea(item.m_rect, s), whole, window, PixelRatio());
  const RECT& r = item.m_rect;
  InvalidateRect(reach.IsEmpty() ? r
                                 : RECT{std::min(r.left, reach.left), std::min(r.top, reach.top),
                                        std::max(r.right, reach.right), std::max(r.bottom, reach.bottom)});
}

int CSkinDialog::OnNcHitTest(POINT screen) {
  POINT pt = screen;
  ScreenToClient(&pt);
  m_ptMouse = pt;
  bool any = false;
  const std::vector<RECT> areas = ClickAreas();
  // Every record is visited: overlapping items can all be hovered, and only
  // items whose state changes are repainted.
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    SkinItem& item = m_skinItems[i];
    if (item.m_nId <= 0 || item.m_bLabel || !IsShown(item, static_cast<int>(i))) continue;
    if (PtInRect(areas[i], pt)) {
      any = true;
      if (!item.m_bHover) {
        InvalidateItem(item);
        item.m_bHover = 1;
      }
    } else if (item.m_bHover) {
      InvalidateItem(item);
      item.m_bHover = 0;
    }
  }
  if (any) return HTCLIENT;
  const RECT client = GetClientRect();
  const bool right = pt.x >= client.Width() - platform::kSizingBand;
  const bool bottom = pt.y >= client.Height() - platform::kSizingBand;
  if (right && bottom) return HTBOTTOMRIGHT;
  if (right) return HTRIGHT;
  if (bottom) return HTBOTTOM;
  return HTCAPTION;
}

void CSkinDialog::OnLButtonUp(POINT client) {
  const int index = ItemAt(client);
  if (index < 0) {
    OnItemClick(-1, -1);
    return;
  }
  PressClicked(index);
}

void CSkinDialog::PressItem(int index) {
  if (index < 0 || index >= static_cast<int>(m_skinItems.size())) return;
  OnItemClick(m_skinItems[static_cast<std::size_t>(index)].m_nId, index);
}

void CSkinDialog::SetFocusedIndex(int index) {
  if (index < -1 || index >= static_cast<int>(m_skinItems.size())) index = -1;
  // Keys come to the screen again, not to a control.
  if (index >= 0) FocusTabStopChild(-1);
  m_nFocusedIndex = index;
  if (index >= 0 && m_skinItems[static_cast<std::size_t>(index)].m_nSet == SKIN_PICTURE_SET) m_nPictureKey = index;
  AccessibleFocusMoved(index);
  InvalidateFocusRing();
}
