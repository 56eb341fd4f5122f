#include "platform/services/scripted.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/services/dialogs.h"

namespace platform {

namespace {

// Whether a box of this type has a button that gives result.
bool BoxCanGive(UINT type, int result) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return result == IDOK || result == IDCANCEL;
    case MB_YESNO:
      return result == IDYES || result == IDNO;
    case MB_YESNOCANCEL:
      return result == IDYES || result == IDNO || result == IDCANCEL;
    default:
      return result == IDOK;
  }
}
}  // namespace

int ScriptedServices::MessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  order_.push_back(Kind::MessageBox);
  if (onMessageBox) return onMessageBox(request);
  if (boxAnswers_.empty()) {
    ++unanswered_;
    return DefaultMessageBoxResult(request.type);
  }
  int answer = boxAnswers_.front();
  boxAnswers_.pop_front();
  // A scripted answer the box has no button for is a fault of the test or
  // of the caller: count it and give the default.
  if (!BoxCanGive(request.type, answer)) {
    ++unanswered_;
    return DefaultMessageBoxResult(request.type);
  }
  return answer;
}

int ScriptedServices::FileDialog(const FileDialogRequest& request, std::u16string* path) {
  files_.push_back(request);
  order_.push_back(Kind::FileDialog);
  if (fileAnswers_.empty()) {
    ++unanswered_;
    return IDCANCEL;
  }
  std::optional<std::u16string> answer = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  if (!answer) return IDCANCEL;
  std::u16string chosen = *answer;
  // As the real dialog does: a typed name without an extension gets the
  // default one.
  std::size_t slash = chosen.find_last_of(u"/\\");
  std::size_t dot = chosen.rfind(u'.');
  bool hasExt = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash + 1);
  if (!hasExt && !request.defaultExt.empty()) chosen += u"." + request.defaultExt;
  if (path) *path = chosen;
  return IDOK;
}

int ScriptedServices::ColorDialog(const ColorDialogRequest& request, std::array<COLORREF, 16>* customColors,
                                  COLORREF* chosen) {
  colors_.push_back(request);
  order_.push_back(Kind::ColorDialog);
  if (colorAnswers_.empty()) {
    ++unanswered_;
    return IDCANCEL;
  }
  std::optional<COLORREF> answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  if (!answer) return IDCANCEL;
  if (customOnAnswer_ && customColors) {
    *customColors = *customOnAnswer_;
    customOnAnswer_.reset();
  }
  if (chosen) *chosen = *answer & 0x00FFFFFF;
  return IDOK;
}

UINT ScriptedServices::TrackPopupMenu(const PopupMenuRequest& request) {
  MenuRecord record;
  record.request = request;
  record.request.items = nullptr;
  if (request.items) record.items = *request.items;
  menus_.push_back(std::move(record));
  order_.push_back(Kind::Menu);
  if (menuAnswers_.empty()) {
    ++unanswered_;
    return 0;
  }
  UINT id = menuAnswers_.front();
  menuAnswers_.pop_front();
  return id;
}

bool ScriptedServices::TrayAdd(const TrayIconData& data) {
  if (!trayAvailable_) return false;
  tray_.insert({data.owner, data.id});
  auto key = std::make_pair(data.owner, data.id);
  auto it = std::find_if(tips_.begin(), tips_.end(), [&](const auto& e) { return e.first == key; });
  if (it == tips_.end()) {
    tips_.emplace_back(key, data.tip);
  } else {
    it->second = data.tip;
  }
  return true;
}

bool ScriptedServices::TrayRemove(HWND owner, UINT id) { return tray_.erase({owner, id}) != 0; }

std::u16string ScriptedServices::TrayTip(HWND owner, UINT id) const {
  auto key = std::make_pair(owner, id);
  for (const auto& e : tips_) {
    if (e.first == key && tray_.count(key)) return e.second;
  }
  return {};
}

bool ScriptedServices::ShellOpen(const std::u16string& path, int stop) {
  shellOpens_.push_back(path);
  order_.push_back(Kind::ShellOpen);
  if (shellPassedThrough_ && passThrough_) return passThrough_->ShellOpen(path, stop);
  return shellResult_;
}

void ScriptedServices::QueueMessage(std::uint32_t atTick, UINT message, std::function<void()> dispatch) {
  PumpedMessage m;
  m.atTick = atTick;
  m.message = message;
  m.dispatch = std::move(dispatch);
  // Stable: messages due at the same tick keep the order they were queued in.
  auto pos = std::upper_bound(pumped_.begin(), pumped_.end(), atTick,
                              [](std::uint32_t t, const PumpedMessage& e) { return t < e.atTick; });
  pumped_.insert(pos, std::move(m));
}

PumpStep ScriptedServices::PumpPending() {
  PumpStep step;
  const std::uint32_t now = GetTickCount();
  // One due message per round, so that a stop condition is seen right after
  // the message that meets it, as with a real queue.
  if (!pumped_.empty() && static_cast<std::int32_t>(now - pumped_.front().atTick) >= 0) {
    PumpedMessage m = std::move(pumped_.front());
    pumped_.erase(pumped_.begin());
    step.dispatched = true;
    if (m.dispatch) m.dispatch();
    step.doubleClick = m.message == WM_LBUTTONDBLCLK;
    step.buttonUp = m.message == WM_LBUTTONUP;
    return step;
  }
  if (passThrough_) return passThrough_->PumpPending();
  return step;
}

}  // namespace platform
