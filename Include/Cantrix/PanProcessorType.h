#pragma once

#include <cstdint>

namespace Cx {

/// The panners that `CantrixFactory` builds by type. "16Channel" is the kind that has 32 channels.
///
/// Parameters run from 0 to 1, and each value is held for a whole run. A pan or a balance goes from the left
/// at 0 through the centre at 0.5 to the right at 1.
enum PanProcessorType : std::int32_t {
    /// These leave the signal as it is, and use neither the context nor the rate.
    kPanProcessorType_NoneMono = 0,
    kPanProcessorType_NoneStereo = 1,
    kPanProcessorType_None51 = 2,
    kPanProcessorType_None16Channel = 3,
    kPanProcessorType_NoneDefault = 19, ///< mono

    /// One parameter, the balance b. The near side passes unchanged, and the far side fades as sin(pi b).
    kPanProcessorType_StereoToStereo = 4,

    /// One parameter, the pan. The power is constant, so each side is 3 dB down at the centre.
    kPanProcessorType_MonoToStereo = 5,

    /// The down-mixes of `AudioChannelMix`, by the setting at the time they are made. No parameters.
    kPanProcessorType_StereoToMono = 6,
    kPanProcessorType_51ToMono = 9,
    kPanProcessorType_51ToStereo = 10,

    /// Four parameters: the pan; from the front at 0 to the rear at 1; the share of the centre channel; and
    /// the linear gain of the LFE feed. The last three are 0 if left out. The feed is low-passed at 120 Hz,
    /// which makes these the only stateful panners. The filter stands still while the input is flagged
    /// silent.
    kPanProcessorType_MonoTo51 = 7,
    kPanProcessorType_StereoTo51 = 8,

    /// Only for `CreateDirectAudioPanProcessorRenderer`. The first two have one parameter, a balance between
    /// the even and the odd outputs. A mono input that is assigned to an even output feeds the next one too.
    kPanProcessorType_MonoTo16Channel = 11,
    kPanProcessorType_StereoTo16Channel = 12,
    kPanProcessorType_51To16Channel = 13,

    /// These keep the first channels and drop the others. No parameters.
    kPanProcessorType_16ChannelToMono = 14,
    kPanProcessorType_16ChannelTo51 = 16,

    /// Two names for the stereo balance on each pair of 32 channels.
    kPanProcessorType_Balance = 15,
    kPanProcessorType_16ChannelBalance = 17,
};

} // namespace Cx
