#include "app/core/dialog_progress.h"

#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "app/core/progress_layout.h"
#include "app/core/vell_app.h"

int ProgressBarFullWidth(int deviceType) {
  if (deviceType < 10) return 280;
  if (deviceType >= 30 && deviceType < 40) return 340;
  return 327;
}

namespace {

constexpr CSkinDialog::WindowButton kProgressWindowButtons[] = {{PROGRESS_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle ProgressStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kProgressWindowButtons;
  style.colorKey = RGB(0, 0, 255);
  // Labels stay at design size and are drawn into the picture.
  style.labelScale = CSkinDialog::LabelScale::Keep;
  style.labelPass = CSkinDialog::LabelPass::IntoPicture;
  style.growItems = true;
  style.centreOnOwner = true;
  style.titleLabelId = PROGRESS_ITEM_TITLE;
  return style;
}

}  // namespace

CVellDialogProgress::CVellDialogProgress() : CSkinDialog(PROGRESS_ITEM_COUNT, ProgressStyle()) {
  SetSkinPictures(&theApp.m_hbmProgress, &theApp.m_hbmProgressHover, nullptr);
}

CVellDialogProgress::~CVellDialogProgress() {
  // Never outlive the worker: it holds the job and may still post.
  m_worker.Join();
}

void CVellDialogProgress::BuildLayout() { FillProgressItems(m_skinItems.data(), static_cast<int>(m_skinItems.size())); }

void CVellDialogProgress::OnSkinInit() {
  m_bBusy = 1;
  m_nBarWidth = 0;
  theAppData.m_hWndNotify = GetSafeHwnd();

  const platform::ThreadProc proc = TransferJobProc(m_nMode);
  if (!proc) {
    m_bBusy = 0;
    EndDialog(IDCANCEL);
    return;
  }
  // The worker sends a snapshot or reads into a copy; the windows below keep
  // painting the configuration as it was.
  m_job = std::make_unique<TransferJob>();
  m_job->app = &theAppData;
  m_job->notify = theAppData.m_hWndNotify;
  m_job->keyCount = KeyCountOfDeviceType(theAppData.m_nDeviceType);
  m_job->keyLights = HasKeyLights(theAppData.m_nDeviceType);
  m_job->tables = theAppData.SnapshotTables();
  if (!m_worker.Start(proc, m_job.get())) {
    m_bBusy = 0;
    EndDialog(IDCANCEL);
  }
}

COLORREF CVellDialogProgress::LabelColour(const SkinItem& item) const {
  return item.m_bSelected ? RGB(0, 0, 190) : RGB(200, 200, 200);
}

void CVellDialogProgress::DrawInPicture(platform::Painter& memory) {
  if (m_bBusy <= 0 || m_nBarWidth <= 0) return;
  // The bar picture is full size: the bar reveals it from the left, and its
  // edge cuts off a width beyond it.
  const RECT bar{PROGRESS_BAR_ORIGIN.x, PROGRESS_BAR_ORIGIN.y, PROGRESS_BAR_ORIGIN.x + m_nBarWidth,
                 PROGRESS_BAR_ORIGIN.y + PROGRESS_BAR_HEIGHT};
  memory.CopyArea(theApp.m_hbmProgressBar, bar);
}

void CVellDialogProgress::OnItemClick(int id, int) {
  if ((id == PROGRESS_ITEM_CLOSE || id == PROGRESS_ITEM_CANCEL) && m_bBusy == 0) OnCancel();
}

void CVellDialogProgress::OnOK() {
  if (m_bBusy == 0) EndDialog(IDOK);
}

void CVellDialogProgress::OnCancel() {
  if (m_bBusy == 0) EndDialog(IDCANCEL);
}

LRESULT CVellDialogProgress::OnMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_HWI_PROGRESS) {
    OnHwiProgress(wParam);
  } else if (msg == WM_HWI_DONE) {
    OnHwiDone(wParam);
  }
  return 0;
}

void CVellDialogProgress::OnHwiProgress(WPARAM value) {
  m_bBusy = 1;
  const long long full = ProgressBarFullWidth(theAppData.m_nDeviceType);
  const bool perSlot = m_nMode == PROGRESS_WRITE_KEY_CONFIGURATION || m_nMode == PROGRESS_READ_KEY_DEFINITION;
  // The value comes from the device library: keep the product in range.
  const long long v = value > 100000 ? 100000 : static_cast<long long>(value);
  const long long width = full * v * (perSlot ? 1 : 2) / 150;
  if (width > m_nBarWidth) {
    m_nBarWidth = static_cast<int>(width);
    Invalidate();
  }
}

void CVellDialogProgress::OnHwiDone(WPARAM succeeded) {
  // The worker returns right after this post.
  m_worker.Join();
  m_bBusy = 0;
  const bool ok = succeeded != 0;
  if (ok && m_job) theAppData.ApplyTables(m_job->tables, m_job->partsRead);
  EndDialog(ok ? IDOK : IDCANCEL);
}
