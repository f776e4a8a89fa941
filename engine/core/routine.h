// Timed routines: operations that run over several frames.
//
//   Routine Door::swing() {
//     co_await wait_seconds(1.5f);   // game time; stops while time scale is 0
//     co_await next_frame();         // resumes next frame, even when paused
//     co_await fadeOut();            // another routine, run to its end
//   }
//   auto handle = startRoutine(swing());
//
// A routine starts running at once, up to its first wait. The world resumes
// routines after the frame's late updates; end-of-frame waits resume after
// drawing. A routine belongs to the component that started it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace gs {

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

// The state of one started routine: the chain of nested routines running in
// it (innermost last) and what the innermost one waits for.
struct Run {
  std::uint64_t id = 0;
  std::vector<std::coroutine_handle<>> chain;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0.0;
  std::uint64_t frameStarted = 0;
  std::function<bool()> until;
};

// The run being resumed right now (awaiters record their wait in it).
Run*& current();

}  // namespace routine_detail

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto* run = routine_detail::current();
        if (run && !run->chain.empty()) run->chain.pop_back();
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  std::coroutine_handle<promise_type> handle() const { return handle_; }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    if (auto* run = routine_detail::current()) run->chain.push_back(handle_);
    return handle_;
  }
  void await_resume() noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

namespace routine_detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Waits this many seconds of game time (scaled; paused while the scale is 0).
inline routine_detail::WaitAwaiter wait_seconds(float s) {
  return {routine_detail::WaitKind::GameSeconds, s, {}};
}
// Waits this many seconds of real time.
inline routine_detail::WaitAwaiter wait_real_seconds(float s) {
  return {routine_detail::WaitKind::RealSeconds, s, {}};
}
// Resumes in the next frame's routine phase.
inline routine_detail::WaitAwaiter next_frame() { return {routine_detail::WaitKind::NextFrame, 0, {}}; }
// Resumes after this frame has been drawn.
inline routine_detail::WaitAwaiter end_of_frame() { return {routine_detail::WaitKind::EndOfFrame, 0, {}}; }
// Resumes in the first routine phase where the condition holds.
inline routine_detail::WaitAwaiter wait_until(std::function<bool()> condition) {
  return {routine_detail::WaitKind::Until, 0, std::move(condition)};
}

}  // namespace gs
