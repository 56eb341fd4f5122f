#include "app/track/dialog_track.h"

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/layout/key_layouts.h"
#include "app/layout/screen_records.h"
#include "hwi/VellHWI.h"
#include "platform/core/vkeys.h"
#include "platform/draw.h"
#include "platform/services/device_notify.h"
#include "platform/services/dialogs.h"

namespace {

constexpr CSkinDialog::WindowButton kTrackWindowButtons[] = {{TRACK_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

// Truncated labels that take clicks, centred over the trigger screen.
constexpr CSkinDialog::SkinStyle kTrackStyle{.colorKey = TRACK_COLOR_KEY,
                                             .labelScale = CSkinDialog::LabelScale::Truncate,
                                             .centreOnOwner = true,
                                             .labelsClickable = true,
                                             .titleLabelId = TRACK_LABEL_TITLE,
                                             .windowButtons = kTrackWindowButtons};

// Reply elements: the key index the keyboard echoes and that key's travel.
constexpr std::size_t kReplyKey = 0;
constexpr std::size_t kReplyTravel = 1;

bool IsKey(const SkinItem& item) { return item.m_nId > ITEM_KEY_BASE && item.m_nKeyIndex > 0; }

}  // namespace

VellDialogTrack::VellDialogTrack() : CSkinDialog(TRACK_ITEM_COUNT, kTrackStyle) {
  // The tracked key and the bar both come from the selected picture.
  SetSkinPictures(&theApp.m_hbmTrack, &theApp.m_hbmTrackHover, &theApp.m_hbmTrackSelected);
}

VellDialogTrack::~VellDialogTrack() = default;

// ---------------------------------------------------------------------------
// Layout

void VellDialogTrack::BuildFamily(LayoutFamily family) {
  const int next = WriteFixedRecords(TrackFixedItems(family), m_skinItems, 0);
  if (const KeyLayout* keys = KeyLayoutOfFamily(family)) {
    WriteKeyRecords(*keys, TrackKeyRects(family), m_skinItems, next);
  }
}

void VellDialogTrack::BuildLayout82() { BuildFamily(LayoutFamily::Keys82); }
void VellDialogTrack::BuildLayout108() { BuildFamily(LayoutFamily::Keys108); }
void VellDialogTrack::BuildLayout87() { BuildFamily(LayoutFamily::Keys87); }
void VellDialogTrack::BuildLayout68() { BuildFamily(LayoutFamily::Keys68); }
void VellDialogTrack::BuildLayout99() { BuildFamily(LayoutFamily::Keys99); }

void VellDialogTrack::BuildLayout() {
  m_family = FamilyOfDeviceType(theAppData.m_nDeviceType);
  switch (m_family) {
    case LayoutFamily::Keys82: BuildLayout82(); break;
    case LayoutFamily::Keys108: BuildLayout108(); break;
    case LayoutFamily::Keys87: BuildLayout87(); break;
    case LayoutFamily::Keys68: BuildLayout68(); break;
    case LayoutFamily::Keys99: BuildLayout99(); break;
    case LayoutFamily::None: break;
  }
}

SkinItem* VellDialogTrack::TrackedRecord() {
  for (SkinItem& item : m_skinItems) {
    if (IsKey(item) && item.m_nKeyIndex == theAppData.m_nTrackKey) return &item;
  }
  return nullptr;
}

void VellDialogTrack::MarkTrackedKey() {
  SkinItem* tracked = TrackedRecord();
  if (!tracked) {
    // A key that this family lacks: watch the family's W key instead, so a
    // key is always marked and asked for.
    const int wKey = TrackKeyOfDeviceType(theAppData.m_nDeviceType);
    if (wKey <= 0) return;
    theAppData.m_nTrackKey = wKey;
    tracked = TrackedRecord();
  }
  if (tracked) tracked->m_bSelected = 1;
}

void VellDialogTrack::OnSkinInit() {
  MarkTrackedKey();
  m_nTravelPixels = 0;
  m_bReading = SetTimer(TRACK_TIMER_ID, TRACK_PERIOD_MS);
}

// ---------------------------------------------------------------------------
// Painting

void VellDialogTrack::DrawInPicture(platform::Painter& painter) {
  if (m_nTravelPixels <= 0) return;
  painter.CopyArea(theApp.m_hbmTrackSelected, TrackBarRect(m_family, m_nTravelPixels));
}

// ---------------------------------------------------------------------------
// Clicks, keys and the ways out

void VellDialogTrack::OnItemClick(int id, int index) {
  if (index < 0) return;
  SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  if (IsKey(item)) {
    if (!item.m_bSelected) TrackKey(item);
    return;
  }
  if (id == TRACK_ITEM_CLOSE) End();
}

void VellDialogTrack::TrackKey(SkinItem& item) {
  if (SkinItem* tracked = TrackedRecord()) tracked->m_bSelected = 0;
  item.m_bSelected = 1;
  theAppData.m_nTrackKey = item.m_nKeyIndex;
  // The bar keeps its height until a reading of the new key moves it.
  Invalidate();
}

bool VellDialogTrack::OnKeyDown(UINT vk) {
  if (vk == VK_F1) return OnHelpInfo();
  // The focus keys act as on every screen; nothing else does, nor finds
  // its key in the picture.
  if (IsFocusKey(vk)) CSkinDialog::OnKeyDown(vk);
  return true;
}

bool VellDialogTrack::OnHelpInfo() { return true; }

void VellDialogTrack::OnCancel() { End(); }

void VellDialogTrack::OnDestroy() { StopReadings(); }

void VellDialogTrack::StopReadings() {
  m_bReading = false;
  KillTimer(TRACK_TIMER_ID);
}

void VellDialogTrack::End() {
  StopReadings();
  EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------
// Readings

void VellDialogTrack::OnTimer(UINT id) {
  if (id != TRACK_TIMER_ID || !m_bReading) return;
  ReadTravel();
}

void VellDialogTrack::ReadTravel() {
  KeyTrackReply reply{};
  if (!theAppData.m_hwi.ReadKeyTrack(reply, theAppData.m_nTrackKey)) {
    // No reading may run while the message is up, nor after it.
    StopReadings();
    if (!LeftToTheMainWindow()) {
      platform::MessageBox(GetSafeHwnd(), TRACK_TEXT_FAILED, TRACK_TEXT_CAPTION, MB_OK | MB_ICONEXCLAMATION);
    }
    End();
    return;
  }
  // An answer to another request (another key's echo) changes nothing.
  if (static_cast<int>(reply[kReplyKey]) != theAppData.m_nTrackKey) return;
  const int pixels = TrackTravelPixels(m_family, static_cast<int>(reply[kReplyTravel]));
  if (!TrackBarMoves(m_nTravelPixels, pixels)) return;
  m_nTravelPixels = pixels;
  Invalidate();
}

bool VellDialogTrack::LeftToTheMainWindow() {
  // A keyboard that is still there but did not answer is this screen's to
  // report. One that has gone is reported by the main window's device-change
  // check, once for the whole program; the notice is raised here too, so the
  // check follows even when the system's own notice comes late. With no
  // window to hear it the loss would go unreported, and this screen says it.
  if (theAppData.m_hwi.DetectDevice()) return false;
  return platform::RaiseDeviceChange(platform::DeviceEvent::Left) > 0;
}
