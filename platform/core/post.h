// Posting a window message from any thread. The device library and the
// workers use only this; the GUI layer installs the sink that delivers posts
// on the UI thread, in order, and drops posts to windows that are gone.
#pragma once

#include "platform/core/types.h"

namespace platform {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // True when the message was queued for a live window.
  virtual bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Installs the sink (not owned); nullptr removes it, after which posts fail.
void SetMessageSink(MessageSink* sink);
MessageSink* GetMessageSink();

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform
