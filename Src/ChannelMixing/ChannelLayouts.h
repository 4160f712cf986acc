#pragma once

#include <Cantrix/Types.h>
#include <Vq/AudioChannelType.h>

namespace Cx {

/// Where each channel lies in the standard 5.1 layout. Stereo is the first two.
inline constexpr unsigned kChannel_Left = 0;
inline constexpr unsigned kChannel_Right = 1;
inline constexpr unsigned kChannel_Centre = 2;
inline constexpr unsigned kChannel_Lfe = 3;
inline constexpr unsigned kChannel_LeftSurround = 4;
inline constexpr unsigned kChannel_RightSurround = 5;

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
