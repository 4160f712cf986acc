#pragma once

#include <kelocore/Export.h>

#include <atomic>

namespace kelocore::threads {

/// Lets any thread, the audio thread included, wake one worker.
class CANTRIX_API Doorbell {
public:
    Doorbell();
    ~Doorbell();

    /// Takes no lock and never waits. It calls the system at most once for each `Wait`.
    void Ring();

    /// Sleeps, unless the bell has rung since the last `Wait` returned. For one thread only, which then sees
    /// all that was written before those rings.
    void Wait();

private:
    void Sleep();
    void Wake();

    std::atomic<int> mHasRung{0};
#ifdef _WIN32
    void* mEvent;
#endif
};

} // namespace kelocore::threads
