/*
 * Translates between the kinds of channel layout and the standard layouts. The layouts are built
 * once, during static construction, and handed out by reference, so the constructors of statics in
 * other files must not rely on them.
 */
#include "ChannelMixing/ChannelLayouts.h"

#include <algorithm>

namespace Cx {

using enum Vq::AudioChannelType;

namespace {

struct StandardLayouts {
    const AudioChannelLayout kMonoChannelLayout = kelomediatypes::CreateMonoChannelLayout();
    const AudioChannelLayout kStereoChannelLayout = kelomediatypes::CreateStereoChannelLayout();
    const AudioChannelLayout k51ChannelLayout = kelomediatypes::Create51ChannelLayout();
    const AudioChannelLayout k32ChannelLayout = kelomediatypes::CreateMultichannelLayout(32);
    const AudioChannelLayout k4ChannelLayout = kelomediatypes::CreateMultichannelLayout(4);
    const AudioChannelLayout k8ChannelLayout = kelomediatypes::CreateMultichannelLayout(8);
    const AudioChannelLayout kEmptyChannelLayout = kelomediatypes::CreateMultichannelLayout(0);
};

const StandardLayouts sLayouts;

} // namespace

const AudioChannelLayout& GetStandardChannelLayout(Vq::AudioChannelType inType)
{
    switch (inType) {
    case kAudioChannelType_Mono: return sLayouts.kMonoChannelLayout;
    case kAudioChannelType_Stereo: return sLayouts.kStereoChannelLayout;
    case kAudioChannelType_51: return sLayouts.k51ChannelLayout;
    // This kind stands for 32 channels, not 16.
    case kAudioChannelType_16Channel: return sLayouts.k32ChannelLayout;
    case kAudioChannelType_Multichannel4: return sLayouts.k4ChannelLayout;
    case kAudioChannelType_Multichannel8: return sLayouts.k8ChannelLayout;
    default: return sLayouts.kEmptyChannelLayout;
    }
}

Vq::AudioChannelType ChannelTypeFromLayout(const AudioChannelLayout& inLayout)
{
    // Mono and stereo must match label for label: stereo with its channels swapped falls through
    // to `kAudioChannelType_Invalid`, whereas 5.1 with the same swap is still 5.1.
    if (inLayout == sLayouts.kMonoChannelLayout)
        return kAudioChannelType_Mono;
    if (inLayout == sLayouts.kStereoChannelLayout)
        return kAudioChannelType_Stereo;
    if (std::ranges::is_permutation(inLayout, sLayouts.k51ChannelLayout))
        return kAudioChannelType_51;
    // Labels play no part here, so a caller that depends on the standard order has to compare the
    // layouts as well, as `CountStandardChannels` does.
    if (inLayout.size() == sLayouts.k32ChannelLayout.size())
        return kAudioChannelType_16Channel;
    return kAudioChannelType_Invalid;
}

} // namespace Cx
