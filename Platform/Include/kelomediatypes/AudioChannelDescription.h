#pragma once

#include <kelocore/Export.h>
#include <kelocore/SmallBlockAllocator.h>

#include <cstdint>

namespace kelomediatypes {

/// The label of one channel: which loudspeaker it is meant for.
enum class AudioChannelDescription : std::uint32_t {
    kMono = 0,
    kDiscrete = 1, ///< a channel of a multichannel layout, meant for none in particular
    kLeft = 100,
    kRight = 101,
    kCentre = 102,
    kLowFrequency = 103,
    kLeftSurround = 104,
    kRightSurround = 105,
};

/// One label for each channel, in the order of the channels.
using AudioChannelLayout = kelocore::utility::SmallBlockAllocator::vector<AudioChannelDescription>;

CANTRIX_API AudioChannelLayout CreateMonoChannelLayout();
CANTRIX_API AudioChannelLayout CreateStereoChannelLayout();

/// Left, right, centre, LFE, left surround, right surround.
CANTRIX_API AudioChannelLayout Create51ChannelLayout();

/// Left, right, left surround, right surround, centre, LFE.
CANTRIX_API AudioChannelLayout CreateLegacy51ChannelLayout();

CANTRIX_API AudioChannelLayout CreateMultichannelLayout(unsigned inNumChannels);

} // namespace kelomediatypes
