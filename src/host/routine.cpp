/*
 * Passes control along a chain of awaiting Routines and records what a suspended one waits for. An
 * awaited Routine becomes the runner's leaf and starts at once; when it ends, its parent becomes
 * the leaf again. The other awaiters write their condition and the current frame into the runner's
 * wake.
 */
#include "host/routine.hpp"

#include "host/scheduler.hpp"
#include "host/time.hpp"

namespace host {

namespace {

RoutineRunner& RunnerOf(Routine::Handle h) {
    return *h.promise().runner;
}

void Suspend(Routine::Handle awaiting, RoutineWake::Kind kind, double until) {
    RoutineRunner& r = RunnerOf(awaiting);
    r.wake.kind = kind;
    r.wake.frame = r.scheduler->time().frameCount;
    r.wake.until = until;
    r.wake.other.reset();
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineRunner& r = *p.runner;
    // Only the top Routine has no parent, so its end finishes the runner; the noop handle gives
    // control back to whoever resumed the chain.
    if (p.parent) {
        if (r.stopped) return std::noop_coroutine();
        r.leaf = p.parent;
        return p.parent;
    }
    r.finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    RoutineRunner& r = RunnerOf(awaiting);
    // A stopped chain starts nothing new; the scheduler frees it once it is suspended.
    if (r.stopped) return std::noop_coroutine();
    handle_.promise().runner = &r;
    handle_.promise().parent = awaiting;
    r.leaf = handle_;
    return handle_;
}

void Routine::await_resume() {
    // The child's exception waits in its promise until here, then surfaces at the parent's
    // co_await.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

bool RoutineHandle::running() const {
    auto r = runner_.lock();
    return r && !r->finished && !r->stopped;
}

void RoutineHandle::Stop() {
    if (auto r = runner_.lock()) r->scheduler->Stop(*r);
}

void RoutineHandle::await_suspend(Routine::Handle awaiting) const noexcept {
    Suspend(awaiting, RoutineWake::Kind::Runner, 0.0);
    // Must follow Suspend, which clears wake.other.
    RunnerOf(awaiting).wake.other = runner_;
}

void NextFrame::await_suspend(Routine::Handle awaiting) const noexcept {
    Suspend(awaiting, RoutineWake::Kind::NextFrame, 0.0);
}

void Wait::await_suspend(Routine::Handle awaiting) const noexcept {
    const FrameTime& t = RunnerOf(awaiting).scheduler->time();
    // At game time 10, Wait(2.5) gives 12.5.
    Suspend(awaiting, RoutineWake::Kind::GameTime, t.time + seconds);
}

void WaitRealtime::await_suspend(Routine::Handle awaiting) const noexcept {
    const FrameTime& t = RunnerOf(awaiting).scheduler->time();
    Suspend(awaiting, RoutineWake::Kind::RealTime, t.realtime + seconds);
}

}  // namespace host
