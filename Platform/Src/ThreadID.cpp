/*
 * Numbers threads from 1 in the order in which they first ask.
 */
#include <kelocore/ThreadID.h>

#include <atomic>

namespace kelocore::threads {

std::uint64_t GetCurrentThreadID()
{
    static std::atomic<std::uint64_t> sLastID{0};
    thread_local const std::uint64_t sID = ++sLastID;
    return sID;
}

} // namespace kelocore::threads
