// One background worker and its queue.
#include "engine/core/jobs.h"

#include <deque>
#include <system_error>
#include <thread>

namespace eng {

bool Job::Claim() {
  int expected = kWaiting;
  return state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void Job::Run() {
  try {
    work_();
  } catch (...) {
    // The work leaves its result usable; a job that never ends would hang its waiter.
  }
  work_ = nullptr;
  {
    std::lock_guard lock(mu_);
    state_.store(kDone, std::memory_order_release);
  }
  finished_.notify_all();
}

void Job::TryRun() {
  if (Claim()) Run();
}

void Job::Finish() {
  if (done()) return;  // the usual case, and no lock for it
  if (Claim()) {
    Run();
    return;
  }
  std::unique_lock lock(mu_);
  finished_.wait(lock, [this] { return done(); });
}

namespace {

#ifndef __EMSCRIPTEN__
// Never destroyed: the worker may still be busy while the program ends, and a queue
// torn down under it would be a crash on the way out.
struct Worker {
  std::mutex mu;
  std::condition_variable wake;
  std::deque<JobRef> queue;
  bool started = false, failed = false;

  void Loop() {
    while (true) {
      JobRef job;
      {
        std::unique_lock lock(mu);
        wake.wait(lock, [this] { return !queue.empty(); });
        job = std::move(queue.front());
        queue.pop_front();
      }
      job->TryRun();
    }
  }
};

Worker& TheWorker() {
  static Worker* w = new Worker;
  return *w;
}
#endif

}  // namespace

bool HasBackgroundWorker() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  Worker& w = TheWorker();
  std::lock_guard lock(w.mu);
  return !w.failed;
#endif
}

JobRef RunInBackground(std::function<void()> work) {
  auto job = std::make_shared<Job>(std::move(work));
#ifdef __EMSCRIPTEN__
  job->Finish();  // a page built without threads does it here
#else
  Worker& w = TheWorker();
  {
    std::lock_guard lock(w.mu);
    if (!w.started && !w.failed) {
      try {
        std::thread([&w] { w.Loop(); }).detach();
        w.started = true;
      } catch (const std::system_error&) {
        w.failed = true;
      }
    }
    if (w.started) w.queue.push_back(job);
  }
  if (w.started)
    w.wake.notify_one();
  else
    job->Finish();  // no thread to be had: made here, as on the page
#endif
  return job;
}

}  // namespace eng
