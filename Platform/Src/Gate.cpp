#include <kelocore/Gate.h>

#include <chrono>

namespace kelocore::threads {

void Gate::Open()
{
    // Notified under the lock, because a thread that passes may destroy the gate at once.
    const std::lock_guard lock(mMutex);
    mIsOpen = true;
    ++mTimesOpened;
    mOpened.notify_all();
}

void Gate::Close()
{
    const std::lock_guard lock(mMutex);
    mIsOpen = false;
}

bool Gate::PassThrough(std::int32_t inMilliseconds)
{
    std::unique_lock lock(mMutex);
    const auto mayPass = [this, before = mTimesOpened] { return mIsOpen || mTimesOpened != before; };
    if (inMilliseconds >= 0)
        return mOpened.wait_for(lock, std::chrono::milliseconds(inMilliseconds), mayPass);
    mOpened.wait(lock, mayPass);
    return true;
}

} // namespace kelocore::threads
