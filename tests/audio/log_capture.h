#pragma once
// Collects SDL_Log lines for the length of a scope.
#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class LogCapture {
 public:
  // keep = false only counts the lines (for threaded runs).
  explicit LogCapture(bool keep = true) : keep_(keep) {
    SDL_LogGetOutputFunction(&old_fn_, &old_data_);
    SDL_LogSetOutputFunction(&LogCapture::output, this);
    // SDL makes its log lock on the first message; make it here, on this
    // thread, before any test thread logs.
    SDL_Log("%s", "");
    count_.store(0);
    lines_.clear();
  }
  ~LogCapture() { SDL_LogSetOutputFunction(old_fn_, old_data_); }
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }
  long count() const { return count_.load(); }

 private:
  static void output(void* self, int, SDL_LogPriority, const char* message) {
    auto* c = static_cast<LogCapture*>(self);
    c->count_.fetch_add(1);
    if (!c->keep_) return;
    std::lock_guard<std::mutex> lock(c->mutex_);
    c->lines_.emplace_back(message);
  }
  bool keep_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::atomic<long> count_{0};
  SDL_LogOutputFunction old_fn_ = nullptr;
  void* old_data_ = nullptr;
};
