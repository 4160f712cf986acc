#pragma once

#include <kelocore/Export.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace Brel {

/// A running hash. The caller adds each piece's length to `mByteCount` before it mixes the piece in.
struct HashValue {
    std::array<std::uint32_t, 3> mState{};
    std::uint32_t mByteCount = 0;
};

namespace MixHash {

/// Equal bytes mixed in the same order give equal hashes. Not for cryptography.
CANTRIX_API void MixInData(HashValue& ioHash, const void* inBytes, std::size_t inCount);

} // namespace MixHash
} // namespace Brel
