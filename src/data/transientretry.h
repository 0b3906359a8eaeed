#pragma once

#include "databaseerror.h"

#include <functional>

class Connection;

// Work that the server refused for the moment (a deadlock, a lock wait, a cluster's
// certification failure, a node not ready) is sent again a few times, after a short random
// pause that grows, so that two workstations do not meet again in step.
namespace TransientRetry {

inline constexpr int maxRuns = 5;

// How long to wait before run `run` (2 for the first repeat), in milliseconds.
int pauseBefore(int run);
// Waits `ms` milliseconds before the next run. Tests put in a pause of their own to act
// while the work waits; the previous one is returned.
using Pause = std::function<void(int ms)>;
Pause setPause(Pause pause);
void pause(int run);

// Once the runs are spent: the user is told in plain words, not the server's text.
DatabaseError exhausted(const DatabaseError &last);

// Runs `attempt`, and again while it throws an error that `refused` takes for a refusal for
// the moment, up to maxRuns runs in all. Transient refusals that go on end in the plain
// message; any other error goes out as it came. `attempt` must leave nothing behind when
// refused (one statement in autocommit, or a whole transaction).
template <typename Refused, typename Attempt>
auto repeatWhile(Refused refused, Attempt attempt) -> decltype(attempt())
{
    for (int run = 1;; ++run) {
        try {
            return attempt();
        } catch (const DatabaseError &e) {
            if (!refused(e))
                throw;
            if (run == maxRuns) {
                if (e.isTransient())
                    throw exhausted(e);
                throw;
            }
        }
        pause(run + 1);
    }
}

// The same for transient refusals (DatabaseError::isTransient()) only.
template <typename Attempt> auto repeat(Attempt attempt) -> decltype(attempt())
{
    return repeatWhile([](const DatabaseError &e) { return e.isTransient(); }, attempt);
}

} // namespace TransientRetry

// Runs `body` inside one transaction: committed when it returns true, rolled back when it
// returns false or throws. A transient refusal of any of its statements or of the COMMIT
// rolls back and runs the whole of it again (the server may already have undone the
// transaction, so nothing after the refusal may count); any other failure rolls back and
// goes out. Returns what `body` returned.
bool runTransaction(Connection &connection, const std::function<bool()> &body);
