#pragma once
// Work that need not hold up the main thread (sounds and pictures made in code). One
// background worker does jobs in the order they are handed over; whoever needs a result
// before the worker has got to it does the job there and then, or waits for the worker
// to finish it. A page built without threads does every job as it is handed over.
//
// Nothing the game decides may hang on when a job finishes: a job's result is only
// ever waited for (Finish), never polled to choose what happens next.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace eng {

class Job {
 public:
  explicit Job(std::function<void()> work) : work_(std::move(work)) {}
  bool done() const { return state_.load(std::memory_order_acquire) == kDone; }
  // Done on return: the work runs here if nobody has begun it, else this waits for it.
  void Finish();
  // For the worker: runs the work unless someone else has begun it.
  void TryRun();

 private:
  enum : int { kWaiting, kRunning, kDone };
  bool Claim();
  void Run();

  std::atomic<int> state_{kWaiting};
  std::function<void()> work_;  // dropped once run: it may hold what it made
  std::mutex mu_;
  std::condition_variable finished_;
};
using JobRef = std::shared_ptr<Job>;

// Hands `work` to the background worker (started on first use). Work that throws ends
// quietly: it must leave its result in a usable state itself.
JobRef RunInBackground(std::function<void()> work);
// Hands `make` to the background for a product made later: what it makes (nothing, if
// it throws) is cut or padded to `size` and moved into the product's `into`, unless
// nobody holds the product any more by then.
template <class T, class V>
JobRef FillLater(const std::shared_ptr<T>& product, V T::*into, size_t size,
                 std::function<V()> make) {
  return RunInBackground([weak = std::weak_ptr<T>(product), into, size, make = std::move(make)] {
    auto p = weak.lock();
    if (!p) return;
    V made;
    try {
      made = make();
    } catch (...) {
      made.clear();
    }
    made.resize(size, {});
    (*p).*into = std::move(made);
  });
}

// False where jobs run as they are handed over (no threads): spreading work over frames
// is then the caller's.
bool HasBackgroundWorker();

}  // namespace eng
