#include <kelocore/Doorbell.h>

#ifdef _WIN32
#include <system_error>
#include <windows.h>
#endif

namespace kelocore::threads {

void Doorbell::Ring()
{
    if (!mHasRung.exchange(1))
        Wake();
}

void Doorbell::Wait()
{
    while (!mHasRung.exchange(0))
        Sleep();
}

#ifdef _WIN32

// Not `std::atomic::wait`: MinGW builds that on a condition variable, which locks, and which in GCC 12.2
// can miss a notification.

Doorbell::Doorbell()
    : mEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (!mEvent)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
}

Doorbell::~Doorbell()
{
    CloseHandle(mEvent);
}

void Doorbell::Sleep()
{
    WaitForSingleObject(mEvent, INFINITE);
}

void Doorbell::Wake()
{
    SetEvent(mEvent);
}

#else

Doorbell::Doorbell() = default;
Doorbell::~Doorbell() = default;

void Doorbell::Sleep()
{
    mHasRung.wait(0);
}

void Doorbell::Wake()
{
    mHasRung.notify_one();
}

#endif

} // namespace kelocore::threads
