#pragma once

#include "host/routine.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

struct FrameTime;

/// Runs every started Routine once per frame, in the order they were started, so that two
/// runs with the same inputs resume the same Routines in the same order.
class Scheduler {
  public:
    explicit Scheduler(const FrameTime& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `routine` at once up to its first wait and keeps resuming it on later frames.
    RoutineHandle Start(Routine routine, const Component* owner);

    /// Ends every Routine `owner` started. Safe from inside one of those Routines: the
    /// running one ends at its next wait.
    void StopOwnedBy(const Component* owner);
    void Stop(RoutineRunner& runner);
    void StopAll();

    /// Resumes each Routine whose wait is over; Routines started during this call wait for
    /// the next frame.
    void Step();

    const FrameTime& time() const { return time_; }
    std::size_t count() const;

  private:
    bool IsDue(const RoutineRunner& r) const;
    void Resume(RoutineRunner& r);
    void Finish(RoutineRunner& r);

    const FrameTime& time_;
    std::vector<std::shared_ptr<RoutineRunner>> runners_;
    std::uint64_t nextOrder_ = 0;
    bool anyEnded_ = false;  ///< some runner finished or was stopped since the last sweep
};

}  // namespace host
