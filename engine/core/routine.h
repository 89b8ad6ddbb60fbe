#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a component; its first
// step runs inside StartCoroutine, it waits in scaled time, stands still while the
// time scale is 0, and dies with its component (removal or deactivation).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/ref.h"

namespace eng {

class Routine {
 public:
  struct promise_type {
    enum class Wait : uint8_t { None, Frame, Seconds, Until };
    Wait wait = Wait::None;
    uint64_t frame = 0;  // frame in which the wait began
    double until = 0;    // scaled clock at which a timed wait ends
    std::function<bool()> cond;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Routine frames come from a recycling pool: starting a shield or a villager's
    // timer in the middle of a run should not reach the heap once the pool is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_{};
};

// A routine's slot in the engine's routine table; reads null once the routine ended.
using RoutineHandle = Id;

namespace detail {
uint64_t CurrentFrame();
double CurrentScaledTime();
}  // namespace detail

// co_await NextFrame{}: continue in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.frame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: continue once s seconds of scaled time have passed
// (at the earliest in the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.frame = detail::CurrentFrame();
    p.until = detail::CurrentScaledTime() + seconds;
  }
  void await_resume() const noexcept {}
};

// co_await WaitUntil{pred}: continue in the first later frame in which pred() holds.
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Until;
    p.frame = detail::CurrentFrame();
    p.cond = std::move(pred);
  }
  void await_resume() const noexcept {}
};

}  // namespace eng
