// A scripted stand-in for the desktop services, for tests: dialogs take the
// answers queued beforehand (in order, per kind) and every request is
// recorded. A dialog that finds no answer takes its default (OK, No or
// Cancel; no menu entry) and counts as unanswered, so nothing ever blocks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/services.h"

namespace platform {

class ScriptedServices : public Services {
 public:
  enum class Kind { MessageBox, FileDialog, ColorDialog, Menu, ShellOpen };

  struct MenuRecord {
    PopupMenuRequest request;  // request.items is left null: see items
    std::vector<MenuItem> items;
  };

  struct PumpedMessage {
    std::uint32_t atTick = 0;  // delivered once the platform clock reaches it
    UINT message = 0;          // WM_LBUTTONDBLCLK and WM_LBUTTONUP are reported
    std::function<void()> dispatch;  // runs when the message is delivered
  };

  // Answers, used in the order queued.
  void AnswerMessageBox(int result) { boxAnswers_.push_back(result); }
  void AnswerFileDialog(std::u16string path) { fileAnswers_.emplace_back(std::move(path)); }
  void CancelFileDialog() { fileAnswers_.emplace_back(std::nullopt); }
  void AnswerColorDialog(COLORREF color) { colorAnswers_.emplace_back(color); }
  void CancelColorDialog() { colorAnswers_.emplace_back(std::nullopt); }
  // Custom colours the next answered colour dialog leaves behind.
  void SetCustomColorsOnAnswer(const std::array<COLORREF, 16>& colors) { customOnAnswer_ = colors; }
  void AnswerMenu(UINT id) { menuAnswers_.push_back(id); }
  // Full control over a kind of dialog, used before the queued answers.
  std::function<int(const MessageBoxRequest&)> onMessageBox;

  void SetTrayAvailable(bool available) { trayAvailable_ = available; }
  void SetShellOpenResult(bool ok) { shellResult_ = ok; }
  // Opens go on to the real services given with SetPassThrough (a test's
  // stand-in opener answers them), still recorded here.
  void PassShellOpensThrough(bool on) { shellPassedThrough_ = on; }

  // A message the pump will dispatch once the clock reaches atTick.
  void QueueMessage(std::uint32_t atTick, UINT message, std::function<void()> dispatch = {});
  // Real services whose pump also runs on every round (posted messages,
  // paints), after the scripted messages that are due.
  void SetPassThrough(Services* real) { passThrough_ = real; }

  // What happened.
  const std::vector<MessageBoxRequest>& MessageBoxes() const { return boxes_; }
  const std::vector<FileDialogRequest>& FileDialogs() const { return files_; }
  const std::vector<ColorDialogRequest>& ColorDialogs() const { return colors_; }
  const std::vector<MenuRecord>& Menus() const { return menus_; }
  // Asked for on the openers' workers: read once the opening has ended
  // (platform::ShellOpening::Running).
  const std::vector<std::u16string>& ShellOpens() const { return shellOpens_; }
  const std::vector<Kind>& Order() const { return order_; }
  bool TrayShown(HWND owner, UINT id) const { return tray_.count({owner, id}) != 0; }
  std::u16string TrayTip(HWND owner, UINT id) const;
  int Unanswered() const { return unanswered_; }
  std::size_t PendingMessages() const { return pumped_.size(); }
  // Answers queued but never asked for.
  std::size_t UnusedAnswers() const {
    return boxAnswers_.size() + fileAnswers_.size() + colorAnswers_.size() + menuAnswers_.size();
  }

  int MessageBox(const MessageBoxRequest& request) override;
  int FileDialog(const FileDialogRequest& request, std::u16string* path) override;
  int ColorDialog(const ColorDialogRequest& request, std::array<COLORREF, 16>* customColors,
                  COLORREF* chosen) override;
  UINT TrackPopupMenu(const PopupMenuRequest& request) override;
  bool TrayAvailable() override { return trayAvailable_; }
  bool TrayAdd(const TrayIconData& data) override;
  bool TrayRemove(HWND owner, UINT id) override;
  bool ShellOpen(const std::u16string& path, int stop) override;
  PumpStep PumpPending() override;

 private:
  std::deque<int> boxAnswers_;
  std::deque<std::optional<std::u16string>> fileAnswers_;
  std::deque<std::optional<COLORREF>> colorAnswers_;
  std::optional<std::array<COLORREF, 16>> customOnAnswer_;
  std::deque<UINT> menuAnswers_;
  std::vector<PumpedMessage> pumped_;
  Services* passThrough_ = nullptr;
  bool trayAvailable_ = true;
  bool shellResult_ = true;
  bool shellPassedThrough_ = false;

  std::vector<MessageBoxRequest> boxes_;
  std::vector<FileDialogRequest> files_;
  std::vector<ColorDialogRequest> colors_;
  std::vector<MenuRecord> menus_;
  std::vector<std::u16string> shellOpens_;
  std::vector<Kind> order_;
  std::set<std::pair<HWND, UINT>> tray_;
  std::vector<std::pair<std::pair<HWND, UINT>, std::u16string>> tips_;
  int unanswered_ = 0;
};

}  // namespace platform
