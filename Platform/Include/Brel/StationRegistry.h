#pragma once

#include <kelocore/Export.h>
#include <kelocore/ImmutableString.h>

namespace Brel {

/// Hands out the ids under which a host sends messages about an object. Safe on any thread.
struct CANTRIX_API StationRegistry {
    /// An id that the process has not had before. It stays registered until it is disposed of.
    static kelocore::utility::ImmutableString RegisterUniqueStation();

    /// Does nothing for an id that is not registered.
    static void DisposeStation(const kelocore::utility::ImmutableString& inID);

    static bool IsRegistered(const kelocore::utility::ImmutableString& inID);
};

} // namespace Brel
