#pragma once

#include <Cantrix/Types.h>
#include <Vq/AudioChannelType.h>

namespace Cx {

/// The standard layout of a kind; empty for a value that names none.
const AudioChannelLayout& GetStandardChannelLayout(Vq::AudioChannelType inType);

inline AudioChannelLayout CreateChannelLayout(Vq::AudioChannelType inType)
{
    return GetStandardChannelLayout(inType);
}

inline unsigned CountChannels(const AudioChannelLayout& inLayout)
{
    return static_cast<unsigned>(inLayout.size());
}

inline unsigned ChannelCountForType(Vq::AudioChannelType inType)
{
    return CountChannels(GetStandardChannelLayout(inType));
}

/// Mono, stereo, 5.1 in any order, or any 32 channels. Every other layout, the standard ones of four and
/// eight channels too, gives `kAudioChannelType_Invalid`.
Vq::AudioChannelType ChannelTypeFromLayout(const AudioChannelLayout& inLayout);

} // namespace Cx
