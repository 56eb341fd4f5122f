// Tests: a message sink that records every post, from any thread, instead of
// delivering it. Installed for the life of the object.
#pragma once

#include <mutex>
#include <vector>

#include "platform/core/post.h"

namespace platform::testing {

struct PostRecord {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingSink : public MessageSink {
 public:
  RecordingSink() { SetMessageSink(this); }
  ~RecordingSink() override { SetMessageSink(nullptr); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard<std::mutex> lock(mutex_);
    posts_.push_back({hwnd, msg, wParam, lParam});
    return true;
  }
  std::vector<PostRecord> Posts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
  }
  // The wParam of every post of one message, in order.
  std::vector<WPARAM> Values(UINT msg) const {
    std::vector<WPARAM> out;
    for (const auto& p : Posts())
      if (p.msg == msg) out.push_back(p.wParam);
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<PostRecord> posts_;
};

}  // namespace platform::testing
