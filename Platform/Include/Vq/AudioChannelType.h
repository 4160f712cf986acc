#pragma once

#include <cstdint>

namespace Vq {

/// The kind of a channel layout.
enum AudioChannelType : std::int32_t {
    kAudioChannelType_Unknown = -2, ///< a layout of none of these kinds
    kAudioChannelType_Invalid = -1,
    kAudioChannelType_Mono = 0,
    kAudioChannelType_Stereo = 1,
    kAudioChannelType_51 = 2,        ///< left, right, centre, LFE, left surround, right surround
    kAudioChannelType_16Channel = 3, ///< despite the name, 32 channels
    kAudioChannelType_Multichannel4 = 4,
    kAudioChannelType_Multichannel8 = 5,
};

} // namespace Vq
