#pragma once

#include <kelocore/Export.h>
#include <kelocore/Flags.h>
#include <kelocore/SmallBlockAllocator.h>

#include <cstdint>
#include <string>

namespace Cx {

/// For each input channel, the output channels that it feeds. Several inputs may feed one output.
using AudioChannelMatrix = kelocore::utility::SmallBlockAllocator::map<std::uint64_t,
    kelocore::utility::SmallBlockAllocator::set<std::uint64_t>>;

/// The inputs that the matrix names, whether or not they feed anything. Indices are taken modulo 32.
CANTRIX_API kelocore::utility::Flags EnumerateInputChannels(const AudioChannelMatrix& inMatrix);

/// The outputs that some input feeds. Indices are taken modulo 32.
CANTRIX_API kelocore::utility::Flags EnumerateOutputChannels(const AudioChannelMatrix& inMatrix);

using AudioMatrixString = std::basic_string<char16_t, std::char_traits<char16_t>,
    kelocore::utility::SmallBlockAllocator::Adapter<char16_t>>;

/// Always the empty string: a matrix has no text form.
CANTRIX_API AudioMatrixString AudioMatrixToString(const AudioChannelMatrix& inMatrix);

} // namespace Cx
