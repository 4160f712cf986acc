#pragma once

#include <kelocore/Export.h>

#include <cstdint>

namespace kelocore::threads {

/// A number that no other thread of the process has or had: 1 for the first to ask, and so on.
CANTRIX_API std::uint64_t GetCurrentThreadID();

} // namespace kelocore::threads
