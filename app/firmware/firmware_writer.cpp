/*
 * Runs one firmware download on a worker thread. WriteFirmware loads the file, checks it again and
 * sends the checked text through the device library. It turns each outcome into a WM_HWI_DONE
 * result, which WriteFirmwareThread posts.
 */
#include "app/firmware/firmware_writer.h"

#include <new>

#include "app/core/app_data.h"
#include "app/firmware/firmware_image.h"
#include "platform/core/post.h"

int WriteFirmware(CAppData& app) {
  std::string bytes;
  switch (LoadFirmwareFile(app.m_strFirmwarePath, &bytes)) {
    case ImageLoad::Loaded: break;
    case ImageLoad::NoMemory: return FIRMWARE_RESULT_NO_MEMORY;
    // An oversize file counts as a failed download, and a short read as an unopened file.
    case ImageLoad::TooLarge: return FIRMWARE_RESULT_FAILED;
    case ImageLoad::NotOpened:
    case ImageLoad::ShortRead: return FIRMWARE_RESULT_NOT_OPENED;
  }
  // The file may have changed since Open checked it: check what is sent.
  ImageCheck image;
  // Building the CR LF text can throw bad_alloc.
  try {
    image = ValidateFirmwareImage(bytes);
  } catch (const std::bad_alloc&) {
    return FIRMWARE_RESULT_NO_MEMORY;
  }
  if (!image.ok()) return FIRMWARE_RESULT_FAILED;
  const bool written = app.m_hwi.WriteFirmwareToKeyboard(image.text.c_str(), static_cast<int>(image.text.size()),
                                                         app.m_hWndNotify);
  return written ? FIRMWARE_RESULT_WRITTEN : FIRMWARE_RESULT_FAILED;
}

unsigned WriteFirmwareThread(void* param) {
  CAppData& app = *static_cast<CAppData*>(param);
  const int result = WriteFirmware(app);
  // Without a notify window the result is dropped.
  if (app.m_hWndNotify) platform::PostMessage(app.m_hWndNotify, WM_HWI_DONE, static_cast<WPARAM>(result), 0);
  return 0;
}
