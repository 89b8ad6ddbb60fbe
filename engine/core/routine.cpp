// Routines: the recycling pool for their frames, and the engine's scheduler that starts,
// resumes and stops them.
#include "engine/core/routine.h"

#include <algorithm>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

namespace {

// Free blocks by size class (64-byte steps up to 2 KiB); larger frames use the heap.
constexpr std::size_t kStep = 64;
// Only classes below this number are pooled, so the largest pooled frame is 31 * 64 = 1984 bytes;
// 1985 bytes gives class 32 and goes straight to malloc.
constexpr std::size_t kClasses = 32;

// The block lists own only unused blocks, and those in free[c] are c * 64 bytes long. Blocks in
// use by a live frame are not tracked here.
struct FramePool {
  std::vector<void*> free[kClasses];
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) std::free(p);
  }
};

// One pool per thread, so no lock is needed. A block released on another thread simply joins that
// thread's lists, which works because every block comes from malloc.
FramePool& Pool() {
  thread_local FramePool pool;
  return pool;
}

// Rounds up: 100 bytes gives (100 + 63) / 64 = 2, a block of 128. Allocation and release must both
// use this, or a block would land in a list for larger frames.
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto& list = Pool().free[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    // The full class size is allocated, not just the size asked for, so any later frame of the
    // same class fits.
    if (void* p = std::malloc(c * kStep)) return p;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto& list = Pool().free[c];
    // At most 256 idle blocks are kept per class, which bounds what a burst of routines leaves
    // behind. Growing the list can throw, and this function must not, so such a block is freed
    // instead.
    if (list.size() < 256) {
      try {
        list.push_back(p);
        return;
      } catch (...) {
      }
    }
  }
  std::free(p);
}

RoutineHandle Component::StartCoroutine(Routine r) {
  return Engine::Current().StartRoutine(*this, std::move(r));
}
void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(id_); }

RoutineHandle Engine::StartRoutine(Component& owner, Routine r) {
  // Release hands the frame to the engine, so every path from here must either store the handle or
  // destroy it.
  Routine::Handle h = r.Release();
  if (!h) return {};
  if (!owner.isActiveAndEnabled()) {
    LOG_WARN(owner.TypeName(), ": a routine cannot start while the object is inactive");
    h.destroy();
    return {};
  }
  RoutineHandle handle = routines_.Add({h, owner.id_});
  // First step at once.
  h.resume();
  if (routines_.Find(handle)) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        LogCallbackError(owner, "routine", e.what());
      }
      StopRoutine(handle);
    } else if (h.done()) {
      StopRoutine(handle);
    }
  }
  // A routine that ended or failed in its first step has already been removed, so the handle
  // returned for it finds no slot.
  return handle;
}

void Engine::StopRoutine(RoutineHandle rh) {
  RoutineSlot* s = routines_.Find(rh);
  if (!s) return;
  // The handle is copied out before Remove, since s points into the table. With the slot gone
  // first, a second stop of the same routine returns early and cannot destroy the frame twice.
  Routine::Handle h = s->h;
  routines_.Remove(rh);
  if (h) {
    // A coroutine may be destroyed only while suspended, so one that is still executing goes to
    // doomed_ and ResumeRoutines destroys it.
    if (!h.done() && running_ == h) {
      // Stopped from inside its own step: finish it once the step returns.
      doomed_.push_back(h);
    } else {
      h.destroy();
    }
  }
}

void Engine::StopRoutinesOf(Id component) {
  for (uint32_t i = 0; i < routines_.size(); ++i)
    if (routines_.Live(i) && routines_.At(i).owner == component) StopRoutine(routines_.IdAt(i));
}

// Counts occupied slots, so routines that are waiting are included.
size_t Engine::runningRoutines() const {
  size_t n = 0;
  for (uint32_t i = 0; i < routines_.size(); ++i) n += routines_.Live(i) ? 1 : 0;
  return n;
}

void Engine::ResumeRoutines() {
  if (time.timeScale == 0.f) return;  // scaled time stands still, and so do routines
  using W = Routine::promise_type::Wait;
  // The bound is read once, so slots appended by routines started during this pass are not visited
  // in it.
  uint32_t n = routines_.size();
  for (uint32_t i = 0; i < n; ++i) {
    if (!routines_.Live(i)) continue;
    RoutineHandle rh = routines_.IdAt(i);
    Routine::Handle h = routines_.At(i).h;
    Component* owner = LookupComponent(routines_.At(i).owner);
    // An inactive owner ends its routines for good; they do not pick up again when it is enabled.
    if (!owner || !owner->isActiveAndEnabled()) {
      StopRoutine(rh);
      continue;
    }
    auto& p = h.promise();
    if (p.frame >= time.frameCount) continue;  // waits began this frame
    bool ready = false;
    switch (p.wait) {
      case W::None:
      case W::Frame:
        ready = true;
        break;
      case W::Seconds:
        // The slack absorbs rounding in summed time: ten steps of 0.1 in double add up to
        // 0.9999999999999999, which still meets an until of 1.0 instead of waiting one more frame.
        ready = time.time + 1e-9 >= p.until;
        break;
      case W::Until:
        try {
          // A missing condition counts as met. One that throws is logged and ends the routine.
          ready = !p.cond || p.cond();
        } catch (const std::exception& e) {
          LogCallbackError(*owner, "routine", e.what());
          StopRoutine(rh);
          continue;
        }
        break;
    }
    if (!ready) continue;
    p.wait = W::None;
    running_ = h;
    h.resume();
    running_ = {};
    for (auto d : doomed_) d.destroy();
    // Comparing handles looks only at the address, so it is valid after destroy. The promise is
    // not: a doomed routine must skip the checks below, which read it.
    bool wasDoomed =
        !doomed_.empty() && std::find(doomed_.begin(), doomed_.end(), h) != doomed_.end();
    doomed_.clear();
    if (wasDoomed) continue;
    // The slot is looked up again because the step may have added or removed routines.
    if (const RoutineSlot* s = routines_.Find(rh)) {
      if (h.promise().error) {
        try {
          std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
          if (Component* c = LookupComponent(s->owner)) LogCallbackError(*c, "routine", e.what());
        }
        StopRoutine(rh);
      } else if (h.done()) {
        StopRoutine(rh);
      }
    }
  }
}

}  // namespace eng
