#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>
#include <Vq/AudioChannelType.h>

/// Fixed conversions from one channel layout to another. They keep no state and do not allocate, so any
/// number of threads may run them on different buffers.
namespace Cx::AudioChannelMix {

using MixFunction = void (*)(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// Which channels of 5.1 a down-mix takes in.
enum MixdownType : unsigned {
    k51MixdownType_Front = 1, ///< the setting to begin with
    k51MixdownType_FrontRear = 2,
    k51MixdownType_FrontLFE = 3,
    k51MixdownType_FrontRearLFE = 4,
};

/// Sets the down-mix for the whole process, from any thread; a value that names none counts as
/// `k51MixdownType_FrontLFE`. Panners that exist already, and their clones, keep the one they have.
CANTRIX_API void Set51MixdownType(unsigned inType);

/// @name Selectors
/// Each gives null if it knows no conversion. Beside `ACMSame` for equal sides, those known are mono to
/// stereo, stereo to mono, 5.1 to either, and 32 channels to anything.
/// @{

/// Only the standard layouts convert: 5.1 in another order does not.
CANTRIX_API MixFunction GetMixFunction(const AudioChannelLayout& inFrom, const AudioChannelLayout& inTo);
CANTRIX_API MixFunction GetMixFunction(Vq::AudioChannelType inFrom, Vq::AudioChannelType inTo);

/// The input has 1, 2, 6 or 32 channels.
CANTRIX_API MixFunction GetMixFunctionByChannels(unsigned inFrom, int inTo);
/// @}

/// @name Mixes
/// Each writes as many frames as the input has, and flags every channel of the output as sounding. An output
/// that is too short, or a buffer that lacks a channel of the formula, gives a contract report and silence.
///
/// The 5.1 channels are L, R, C, LFE, Ls and Rs. For stereo the left side is shown; the right mirrors it.
/// Unless both buffers are `IsSIMDAligned`, a third is 0.333333 towards mono and 0.33 towards stereo, and two
/// thirds are 0.666666.
/// @{

/// The input on both sides.
CANTRIX_API void ACMMonoToStereoDefault(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// (L + R) / 2
CANTRIX_API void ACMStereoToMonoDefault(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// (L + R + C) / 3
CANTRIX_API void ACM51FrontToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// (0.75 L + 0.5 C) * 0.8
CANTRIX_API void ACM51FrontToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// ((L + R + C) / 3 + LFE / 6) * 0.85714
CANTRIX_API void ACM51FrontLFEToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// (0.75 L + 0.5 C + LFE / 3) * 0.63157
CANTRIX_API void ACM51FrontLFEToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// ((L + R + C) / 3 + (Ls + Rs) / 6) * 0.75
CANTRIX_API void ACM51FrontRearToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// (0.75 L + 0.5 C + Ls / 3) * 0.63157
CANTRIX_API void ACM51FrontRearToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// ((L + R + C) / 3 + (Ls + Rs + LFE) / 6) * 2 / 3
CANTRIX_API void ACM51FrontRearLFEToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// (0.75 L + 0.5 C + (Ls + LFE) / 3) * 0.521739
CANTRIX_API void ACM51FrontRearLFEToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);
/// @}

/// @name Copies
/// Each channel of the output takes the input's of the same index, or zeros if there is none.
/// @{

/// Carries the silence flags over.
CANTRIX_API void ACMSame(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

/// These three are alike, and flag every channel of the output as sounding.
CANTRIX_API void ACM16ChannelToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);
CANTRIX_API void ACM16ChannelToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);
CANTRIX_API void ACM16ChannelTo51(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);
/// @}

} // namespace Cx::AudioChannelMix
