// Message boxes, file dialogs and the colour dialog as the screens call them.
// All of them go through the Services in force (platform/services/services.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/services/services.h"

// Message box types: one button set, optionally one icon.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;

// File dialog flags.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// Colour dialog flags.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

namespace platform {

// A modal message box; IDOK, IDCANCEL, IDYES or IDNO. An empty caption
// shows the program's name. The last `commandLines` lines of the text are
// commands for the user to type, one a line: a command broken over two
// lines would be typed broken, so they are shown apart below the rest, in a
// field that never wraps, the box as wide as the longest where the screen
// holds it (else the field scrolls sideways). The rest wraps as usual.
int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type, int commandLines = 0);

// The application's message box: the program's name as caption, no owner;
// an OK or OK/Cancel box given no icon gets the exclamation icon.
int AppMessageBox(std::u16string_view text, UINT type = MB_OK, int commandLines = 0);

// The answer a box of this type gives when closed without a button: OK for
// an OK box, No for Yes/No, Cancel for the boxes that have it.
int DefaultMessageBoxResult(UINT type);

// Splits a filter as the screens write it, "pro(*.pro)|*.pro|All Files(*.*)|*.*||",
// into its entries. Patterns are separated by ';'. Entries without a pattern
// and anything after the closing "||" are dropped.
std::vector<FileFilter> ParseFileFilter(std::u16string_view filter);

// "name.tar.gz" -> "name.tar"; "name" -> "name"; ".hidden" -> ".hidden".
std::u16string FileTitleOf(std::u16string_view fileName);

// An open or save dialog. Construct, DoModal, then read the results.
class FileDialog {
 public:
  FileDialog(bool open, std::u16string_view defaultExt = {}, std::u16string_view fileName = {},
             DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, std::u16string_view filter = {},
             HWND owner = nullptr);

  // Starts in `folder`; where that is empty or no folder the user may
  // list, in the user's documents folder (UserDocumentsDir), else at home.
  void StartIn(const std::string& folder);

  // IDOK or IDCANCEL.
  int DoModal();

  const FileDialogRequest& Request() const { return request_; }
  // Full path, e.g. "/home/u/My Keys.pro".
  std::u16string GetPathName() const { return path_; }
  // "My Keys.pro".
  std::u16string GetFileName() const;
  // "My Keys": the file name without its last extension.
  std::u16string GetFileTitle() const;
  // "pro": the last extension without the dot, empty when there is none.
  std::u16string GetFileExt() const;

 private:
  FileDialogRequest request_;
  std::u16string path_;
};

// The sixteen custom colours of the colour dialog, kept for the run.
std::array<COLORREF, 16> GetCustomColors();
void SetCustomColors(const std::array<COLORREF, 16>& colors);

// The colour dialog. Construct, add flags (CC_RGBINIT, CC_FULLOPEN), set the
// initial colour, DoModal, then read the colour.
class ColorDialog {
 public:
  explicit ColorDialog(COLORREF initial = 0, DWORD flags = 0, HWND owner = nullptr);

  DWORD& Flags() { return request_.flags; }
  void SetInitialColor(COLORREF color) { request_.initial = color; }

  // IDOK or IDCANCEL.
  int DoModal();
  // The chosen colour after IDOK; the initial colour otherwise.
  COLORREF GetColor() const { return color_; }

 private:
  ColorDialogRequest request_;
  COLORREF color_;
};

}  // namespace platform
