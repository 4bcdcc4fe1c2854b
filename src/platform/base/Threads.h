#pragma once
// Threads of the game's own, where the build has them. The browser build runs on the page's one
// thread: work that would go to a thread of its own is done where it is first needed instead.
#include <atomic>
#include <functional>
#include <thread>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// A thread that is asked to stop and joined when it is started anew, stopped or destroyed (what
// std::jthread does, which not every standard library the game builds with has yet).
class StoppableThread {
 public:
  StoppableThread() = default;
  StoppableThread(const StoppableThread&) = delete;
  StoppableThread& operator=(const StoppableThread&) = delete;
  ~StoppableThread() { Stop(); }

  // Stops the one running, then runs `work` on a thread of its own; `work` returns soon after
  // its flag turns true.
  void Start(std::function<void(const std::atomic<bool>& stop)> work) {
    Stop();
    thread_ = std::thread([this, work = std::move(work)] { work(stop_); });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    stop_ = false;
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine
