/*
 * Hands out station names that are unique within the process and remembers which are registered,
 * with one mutex over both the set and the counter.
 */
#include <Brel/StationRegistry.h>

#include <kelocore/Immortal.h>

#include <cstdint>
#include <mutex>
#include <set>

namespace Brel {
namespace {

using kelocore::utility::ImmutableString;

struct Stations {
    std::mutex mMutex;
    std::set<ImmutableString> mRegistered;
    std::uint64_t mLastNumber = 0;
};

Stations& GetStations()
{
    static kelocore::utility::Immortal<Stations> sStations;
    return *sStations;
}

} // namespace

ImmutableString StationRegistry::RegisterUniqueStation()
{
    Stations& stations = GetStations();
    const std::lock_guard lock(stations.mMutex);
    // The counter never goes back, so a disposed name is not reused: once "Brel.Station.1" is
    // gone, the next is still "Brel.Station.2".
    return *stations.mRegistered.emplace("Brel.Station." + std::to_string(++stations.mLastNumber)).first;
}

// Does nothing for a name that is not registered.
void StationRegistry::DisposeStation(const ImmutableString& inID)
{
    Stations& stations = GetStations();
    const std::lock_guard lock(stations.mMutex);
    stations.mRegistered.erase(inID);
}

bool StationRegistry::IsRegistered(const ImmutableString& inID)
{
    Stations& stations = GetStations();
    const std::lock_guard lock(stations.mMutex);
    return stations.mRegistered.contains(inID);
}

} // namespace Brel
