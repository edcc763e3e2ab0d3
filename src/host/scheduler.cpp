#include "host/scheduler.hpp"

#include "host/log.hpp"
#include "host/time.hpp"

#include <algorithm>
#include <exception>
#include <string>

namespace host {

namespace {

// Frame times are sums of float steps; a wait that is due "now" must not slip a frame
// because of rounding.
constexpr double kTimeEpsilon = 1e-6;

void ReportFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

}  // namespace

Scheduler::~Scheduler() {
    StopAll();
}

RoutineHandle Scheduler::Start(Routine routine, const Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto runner = std::make_shared<RoutineRunner>();
    runner->scheduler = this;
    runner->owner = owner;
    runner->top = h;
    runner->leaf = h;
    runner->order = nextOrder_++;
    h.promise().runner = runner.get();
    runners_.push_back(runner);
    Resume(*runner);
    return RoutineHandle(runner);
}

void Scheduler::StopOwnedBy(const Component* owner) {
    // By index, holding each match: stopping runs destructors that may start Routines.
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        if (runners_[i]->owner != owner) continue;
        std::shared_ptr<RoutineRunner> r = runners_[i];
        Stop(*r);
    }
}

void Scheduler::Stop(RoutineRunner& runner) {
    if (runner.finished || runner.stopped) return;
    runner.stopped = true;
    anyEnded_ = true;
    if (!runner.running) Finish(runner);
}

void Scheduler::StopAll() {
    auto snapshot = runners_;
    for (auto& r : snapshot)
        Stop(*r);
    runners_.clear();
}

void Scheduler::Step() {
    const std::size_t n = runners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Runners leave the list only in the sweep below (or when everything stops), and they
        // do not move when it grows, so a plain pointer stays good through the resume.
        RoutineRunner* r = runners_[i].get();
        if (r->finished || r->stopped || r->running) continue;
        if (IsDue(*r)) Resume(*r);
    }
    if (!anyEnded_) return;
    anyEnded_ = false;
    // One stopped while running stays until Resume finishes it, which asks for a sweep again.
    std::erase_if(runners_,
                  [](const auto& r) { return (r->finished || r->stopped) && !r->running; });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(runners_.begin(), runners_.end(),
                      [](const auto& r) { return !r->finished && !r->stopped; }));
}

bool Scheduler::IsDue(const RoutineRunner& r) const {
    const RoutineWake& w = r.wake;
    const bool laterFrame = time_.frameCount > w.frame;
    switch (w.kind) {
        case RoutineWake::Kind::NextFrame:
            return laterFrame;
        case RoutineWake::Kind::GameTime:
            return laterFrame && time_.time + kTimeEpsilon >= w.until;
        case RoutineWake::Kind::RealTime:
            return laterFrame && time_.realtime + kTimeEpsilon >= w.until;
        case RoutineWake::Kind::Runner: {
            auto other = w.other.lock();
            return !other || other->finished || other->stopped;
        }
    }
    return true;
}

void Scheduler::Resume(RoutineRunner& r) {
    r.running = true;
    r.leaf.resume();
    r.running = false;
    if (r.top && r.top.done()) {
        r.finished = true;
        if (r.top.promise().error) ReportFailure(r.top.promise().error);
    }
    if (r.finished || r.stopped) Finish(r);
}

void Scheduler::Finish(RoutineRunner& r) {
    r.finished = true;
    anyEnded_ = true;
    // Destroying the top frame destroys every nested Routine it awaits.
    Routine::Handle top = std::exchange(r.top, {});
    r.leaf = {};
    if (top) top.destroy();
}

}  // namespace host
