/*
 * Builds requests for message boxes, file dialogs and the colour dialog, and hands each one to the
 * services in force through GetServices(). After every service call returns, RetakeKeyboard runs
 * before the answer goes back. FileDialog and ColorDialog fill their request in the constructor,
 * and StartIn or SetInitialColor can add to it. DoModal runs the request and keeps the outcome
 * that the getters read. The sixteen custom colours sit in one mutex-guarded array that
 * ColorDialog::DoModal reads before the call and writes back after it.
 */
#include "platform/services/dialogs.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "platform/core/hook.h"
#include "platform/services/shell.h"

namespace platform {
namespace {

// Guards g_custom, so each copy in or out happens whole under GetCustomColors or SetCustomColors.
std::mutex g_custom_mutex;
// White, as a fresh colour dialog shows its custom colours.
std::array<COLORREF, 16> g_custom = [] {
  std::array<COLORREF, 16> a{};
  a.fill(RGB(255, 255, 255));
  return a;
}();

// Strips only spaces and tabs at both ends, so " *.pro\t" becomes "*.pro" and an all-blank field
// becomes empty.
std::u16string Trim(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return std::u16string(s.substr(b, e - b));
}

// Either slash separates, so "a/b\c.txt" gives "c.txt". A path with no slash comes back whole, and
// a trailing slash gives an empty name.
std::u16string_view NamePart(std::u16string_view path) {
  std::size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

int DefaultMessageBoxResult(UINT type) {
  // Only the button bits count: MB_YESNOCANCEL|MB_ICONQUESTION is 0x23, masked to 3, so the answer
  // is IDCANCEL. Any other button set gives IDOK.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
      return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type, int commandLines) {
  MessageBoxRequest request;
  request.commandLines = commandLines;
  request.owner = owner;
  request.text = std::u16string(text);
  request.caption = caption.empty() ? AppName() : std::u16string(caption);
  request.type = type;
  const int result = GetServices().MessageBox(request);
  // Runs after the box has closed and before its answer is returned.
  RetakeKeyboard();
  return result;
}

int AppMessageBox(std::u16string_view text, UINT type, int commandLines) {
  // An MB_OKCANCEL box with no icon bits (0x01) becomes 0x31. Yes/No boxes and boxes that already
  // name an icon keep their type.
  if ((type & MB_ICONMASK) == 0 && ((type & MB_TYPEMASK) == MB_OK || (type & MB_TYPEMASK) == MB_OKCANCEL)) {
    type |= MB_ICONEXCLAMATION;
  }
  return MessageBox(nullptr, text, AppName(), type, commandLines);
}

std::vector<FileFilter> ParseFileFilter(std::u16string_view filter) {
  // The text ends at the first "||"; fields alternate description, patterns.
  std::size_t end = filter.find(u"||");
  if (end != std::u16string_view::npos) filter = filter.substr(0, end);
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  // The test is <= so that the field after the last bar is kept even when it is empty: "a|" gives
  // "a" and "". An empty filter yields one empty field and so no entries.
  while (start <= filter.size()) {
    std::size_t bar = filter.find(u'|', start);
    if (bar == std::u16string_view::npos) bar = filter.size();
    fields.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilter> result;
  // Fields are read in pairs, and an odd last field is dropped: "pro(*.pro)|*.pro|All|*.*||"
  // leaves four fields and two entries.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    FileFilter entry;
    entry.description = Trim(fields[i]);
    std::u16string_view patterns = fields[i + 1];
    std::size_t p = 0;
    while (p <= patterns.size()) {
      std::size_t semi = patterns.find(u';', p);
      if (semi == std::u16string_view::npos) semi = patterns.size();
      // Blank patterns are skipped, so "*.a; ;*.b" gives "*.a" and "*.b".
      std::u16string one = Trim(patterns.substr(p, semi - p));
      if (!one.empty()) entry.patterns.push_back(std::move(one));
      p = semi + 1;
    }
    if (entry.patterns.empty()) continue;
    if (entry.description.empty()) entry.description = entry.patterns.front();
    result.push_back(std::move(entry));
  }
  return result;
}

std::u16string FileTitleOf(std::u16string_view fileName) {
  std::u16string_view name = NamePart(fileName);
  std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) return std::u16string(name);
  return std::u16string(name.substr(0, dot));
}

FileDialog::FileDialog(bool open, std::u16string_view defaultExt, std::u16string_view fileName, DWORD flags,
                       std::u16string_view filter, HWND owner) {
  request_.owner = owner;
  request_.open = open;
  request_.defaultExt = std::u16string(defaultExt);
  // A default extension given with its dot means the same.
  if (!request_.defaultExt.empty() && request_.defaultExt.front() == u'.') request_.defaultExt.erase(0, 1);
  request_.fileName = std::u16string(fileName);
  request_.flags = flags;
  request_.filterText = std::u16string(filter);
  // The raw text is kept beside the parsed entries.
  request_.filters = ParseFileFilter(filter);
}

void FileDialog::StartIn(const std::string& folder) {
  const char* home = std::getenv("HOME");
  // Candidates are tried in order: folder, the documents folder, then HOME (empty when unset). The
  // first one that is absolute and usable wins; when none passes, the request's folder stays as it
  // was.
  for (const std::string& tried : {folder, UserDocumentsDir(std::getenv("XDG_CONFIG_HOME"), home),
                                   std::string(home ? home : "")}) {
    if (!tried.starts_with('/') || !IsUsableFolder(tried)) continue;
    request_.folder = Utf8ToWide(tried);
    return;
  }
}

int FileDialog::DoModal() {
  std::u16string path;
  int result = GetServices().FileDialog(request_, &path);
  RetakeKeyboard();
  // An OK with an empty path also counts as a cancel, and path_ is cleared so the getters give
  // empty strings afterwards.
  if (result != IDOK || path.empty()) {
    path_.clear();
    return IDCANCEL;
  }
  path_ = std::move(path);
  return IDOK;
}

std::u16string FileDialog::GetFileName() const { return std::u16string(NamePart(path_)); }

std::u16string FileDialog::GetFileTitle() const { return FileTitleOf(path_); }

std::u16string FileDialog::GetFileExt() const {
  std::u16string_view name = NamePart(path_);
  std::size_t dot = name.rfind(u'.');
  // "a.tar.gz" gives "gz", while ".hidden" and "name" give an empty string.
  if (dot == std::u16string_view::npos || dot == 0) return {};
  return std::u16string(name.substr(dot + 1));
}

std::array<COLORREF, 16> GetCustomColors() {
  std::lock_guard<std::mutex> lock(g_custom_mutex);
  return g_custom;
}

void SetCustomColors(const std::array<COLORREF, 16>& colors) {
  std::lock_guard<std::mutex> lock(g_custom_mutex);
  // The top byte is cleared, so 0x01FF0000 is stored as 0x00FF0000.
  for (std::size_t i = 0; i < colors.size(); ++i) g_custom[i] = colors[i] & 0x00FFFFFF;
}

// color_ starts at the masked initial colour, so GetColor has an answer before DoModal runs.
ColorDialog::ColorDialog(COLORREF initial, DWORD flags, HWND owner) : color_(initial & 0x00FFFFFF) {
  request_.owner = owner;
  request_.initial = initial & 0x00FFFFFF;
  request_.flags = flags;
}

int ColorDialog::DoModal() {
  // Masked again because SetInitialColor stores its colour unmasked.
  request_.initial &= 0x00FFFFFF;
  std::array<COLORREF, 16> custom = GetCustomColors();
  COLORREF chosen = request_.initial;
  int result = GetServices().ColorDialog(request_, &custom, &chosen);
  RetakeKeyboard();
  // Written back even on cancel, since the service may have changed the custom colours in either
  // case.
  SetCustomColors(custom);
  if (result != IDOK) {
    color_ = request_.initial;
    return IDCANCEL;
  }
  color_ = chosen & 0x00FFFFFF;
  return IDOK;
}

}  // namespace platform
