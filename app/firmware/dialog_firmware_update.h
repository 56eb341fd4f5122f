// The firmware update screen, run by the main window: shows the keyboard's
// version text, lets the user choose an image file and checks it (title
// against the keyboard's model and version, contents as a sound image), and
// writes it on a worker thread with a progress strip and a result message.
//
// While a download runs nothing ends the screen and no button acts, so no
// second worker starts and no other report reaches a keyboard taking its
// firmware; the worker is joined when its result arrives and by the
// destructor, so it never outlives the window it posts to.
#pragma once

#include <functional>
#include <string>

#include "app/core/skin_dialog.h"
#include "app/firmware/firmware_checks.h"
#include "platform/core/thread.h"
#include "platform/edit.h"

// The style of both edits: one read-only line.
constexpr UINT FIRMWARE_EDIT_STYLE = platform::ES_LEFT | platform::ES_AUTOHSCROLL | platform::ES_READONLY;

class CVellDialogFirmwareUpdate : public CSkinDialog {
 public:
  CVellDialogFirmwareUpdate();
  ~CVellDialogFirmwareUpdate() override;

  // The keyboard's version from its version text at opening, compared as
  // unsigned; (0, 0) when none was read, which lets every file pass.
  int m_nKeyboardMajor = 0;
  int m_nKeyboardMinor = 0;
  // The last file that passed every check: shown in edit 1002, sent by Update.
  std::u16string m_strFirmwarePath;
  std::u16string m_strFirmwareTitle;
  int m_nPercent = 0;  // 0..100, the strip's width
  BOOL m_bUpdateAllowed = 1;
  platform::Edit m_editVersion;  // 1001
  platform::Edit m_editFile;     // 1002

  // The font an edit of the screen shows `text` in at UI scale `scale`: the
  // largest up to the edits' own whose line the edit holds, smaller only
  // where the text is too wide (a file's path scrolls instead: it is fitted
  // with no text).
  static int EditFont(const platform::Edit& edit, double scale, const std::u16string& text);

  // A worker runs, or its result is still being shown.
  bool IsDownloading() const { return m_bDownloading; }
  // Called after each download's result has been handled.
  void SetDownloadEndHandler(std::function<void()> handler) { m_onDownloadEnd = std::move(handler); }

 protected:
  void BuildLayout() override;
  void OnSkinInit() override;
  // Its two fields: the version (no label names it) and the file.
  void DrawInPicture(platform::Painter& memory) override;
  void OnItemClick(int id, int index) override;
  void OnCancel() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateEdits();
  void OnEnSetfocusEditVersion();
  void OnEnSetfocusEditFile();
  // Reads the version text into edit 1001; false after the failure message.
  bool ReadVersion(std::u16string* text);
  void OnGetVersion();
  void OnOpen();
  // The file's contents: false after the message that refuses them.
  bool ImageIsSound(const std::u16string& path);
  void OnUpdate();
  void OnHwiProgress(WPARAM value);
  void OnHwiDone(WPARAM result);
  void Show(const CheckMessage& message);
  FirmwareVersion KeyboardVersion() const;

  bool m_bDownloading = false;
  std::function<void()> m_onDownloadEnd;
  platform::Thread m_worker;  // last member: joined before the rest goes
};
