#include "platform/services/services.h"

#include <atomic>
#include <cstdio>

#include "platform/services/dialogs.h"

namespace platform {
namespace {

// Answers every dialog with its default and shows nothing: what runs when no
// services were installed, so that nothing can block.
class QuietServices : public Services {
 public:
  int MessageBox(const MessageBoxRequest& request) override {
    // Only the length of the text is printed, not the text itself.
    std::fprintf(stderr, "platform: message box with no services installed (%zu characters)\n",
                 request.text.size());
    return DefaultMessageBoxResult(request.type);
  }
  int FileDialog(const FileDialogRequest&, std::u16string*) override { return IDCANCEL; }
  int ColorDialog(const ColorDialogRequest&, std::array<COLORREF, 16>*, COLORREF*) override { return IDCANCEL; }
  UINT TrackPopupMenu(const PopupMenuRequest&) override { return 0; }
  bool TrayAvailable() override { return false; }
  bool TrayAdd(const TrayIconData&) override { return false; }
  bool TrayRemove(HWND, UINT) override { return false; }
  bool ShellOpen(const std::u16string&, int) override { return false; }
  PumpStep PumpPending() override { return {}; }
};

QuietServices g_quiet;
std::atomic<Services*> g_services{nullptr};

}  // namespace

Services& GetServices() {
  Services* s = g_services.load();
  return s ? *s : g_quiet;
}

void SetServices(Services* services) { g_services.store(services); }

// exchange reads the old pointer and installs the new one in one atomic step. Scoped objects must
// end in reverse order of creation, or an outer one restores a pointer an inner one had replaced.
ScopedServices::ScopedServices(Services& services) : previous_(g_services.exchange(&services)) {}
ScopedServices::~ScopedServices() { g_services.store(previous_); }

}  // namespace platform
