#include "app/core/dialog_keyboard_search.h"

#include "app/core/app_data.h"
#include "app/core/keyboard_search_layout.h"
#include "app/core/messages.h"
#include "app/core/vell_app.h"
#include "platform/core/post.h"

namespace {

constexpr CSkinDialog::WindowButton kKeyboardSearchWindowButtons[] = {
    {KEYBOARD_SEARCH_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle KeyboardSearchStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kKeyboardSearchWindowButtons;
  style.colorKey = RGB(0, 0, 255);
  // No main window yet: it stands in the middle of the work area.
  style.centreOnOwner = true;
  style.fixedTitle = MESSAGE_CAPTION;
  return style;
}

}  // namespace

CVellDialogKeyboardSearch::CVellDialogKeyboardSearch() : CSkinDialog(KEYBOARD_SEARCH_ITEM_COUNT, KeyboardSearchStyle()) {
  SetSkinPictures(&theApp.m_hbmKeyboardSearch, &theApp.m_hbmKeyboardSearchHover, nullptr);
}

CVellDialogKeyboardSearch::~CVellDialogKeyboardSearch() { StopWorker(); }

void CVellDialogKeyboardSearch::BuildLayout() {
  FillKeyboardSearchItems(m_skinItems.data(), static_cast<int>(m_skinItems.size()));
}

void CVellDialogKeyboardSearch::OnSkinInit() {
  m_hWndNotify = GetSafeHwnd();
  if (m_worker.Start(Search, this)) return;
  // Where no worker can start, the looks run here, the window not yet shown.
  theAppData.m_nDeviceType = RetryDeviceDetection(theAppData.m_hwi, [](std::uint32_t ms) {
    platform::Sleep(ms);
    return true;
  });
  EndDialog(IDOK);
}

unsigned CVellDialogKeyboardSearch::Search(void* self) {
  auto* window = static_cast<CVellDialogKeyboardSearch*>(self);
  // The UI thread leaves the device object alone until this has ended.
  const int deviceType =
      RetryDeviceDetection(theAppData.m_hwi, [window](std::uint32_t ms) { return window->m_pause.Pause(ms); });
  platform::PostMessage(window->m_hWndNotify, WM_HWI_DONE, static_cast<WPARAM>(deviceType), 0);
  return 0;
}

void CVellDialogKeyboardSearch::StopWorker() {
  m_pause.Stop();
  m_worker.Join();
}

void CVellDialogKeyboardSearch::OnItemClick(int id, int) {
  if (id == KEYBOARD_SEARCH_ITEM_CLOSE || id == KEYBOARD_SEARCH_ITEM_STOP) OnCancel();
}

void CVellDialogKeyboardSearch::OnCancel() {
  // The window goes at once; the worker, its pause cut short, is waited for
  // as the window is destroyed.
  m_bStopped = true;
  m_pause.Stop();
  EndDialog(IDCANCEL);
}

LRESULT CVellDialogKeyboardSearch::OnMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg != WM_HWI_DONE || m_bStopped) return 0;
  // The worker returns right after this post.
  m_worker.Join();
  theAppData.m_nDeviceType = static_cast<int>(wParam);
  EndDialog(IDOK);
  return 0;
}
