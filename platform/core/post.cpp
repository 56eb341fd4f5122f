/*
 * Holds the sink in an atomic pointer that each post reads once, so the sink can be installed or
 * removed while other threads post.
 */
#include "platform/core/post.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<MessageSink*> g_sink{nullptr};
}

void SetMessageSink(MessageSink* sink) { g_sink.store(sink); }
MessageSink* GetMessageSink() { return g_sink.load(); }

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MessageSink* sink = g_sink.load();
  return hwnd != nullptr && sink != nullptr && sink->Post(hwnd, msg, wParam, lParam);
}

}  // namespace platform
