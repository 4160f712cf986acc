/*
 * Picks the mixing function for two layouts, two kinds or two channel counts. Kinds are turned
 * into layouts, and layouts that differ into counts; a null result means that there is no mix. A
 * process-wide setting decides which 5.1 channels go into a downmix. It is read when a function is
 * picked, so one that a caller already holds stays as it is.
 */
#include "ChannelMixing/ChannelLayouts.h"
#include "ChannelMixing/MixKernels.h"

#include <atomic>

namespace Cx::AudioChannelMix {

namespace {

// Relaxed access is enough, as no other data is published along with the number.
constinit std::atomic<unsigned> sMixdownType{k51MixdownType_Front};

struct DownMixes {
    MixFunction mToMono;
    MixFunction mToStereo;
};

DownMixes GetCurrent51DownMixes()
{
    switch (sMixdownType.load(std::memory_order_relaxed)) {
    case k51MixdownType_Front: return {ACM51FrontToMono, ACM51FrontToStereo};
    case k51MixdownType_FrontRear: return {ACM51FrontRearToMono, ACM51FrontRearToStereo};
    case k51MixdownType_FrontRearLFE: return {ACM51FrontRearLFEToMono, ACM51FrontRearLFEToStereo};
    // `Set51MixdownType` stores any number unchecked, so one that matches no case ends up here, as
    // front and LFE.
    default: return {ACM51FrontLFEToMono, ACM51FrontLFEToStereo};
    }
}

MixFunction GetMixOf51(int inTo)
{
    switch (inTo) {
    case 1: return GetCurrent51DownMixes().mToMono;
    case 2: return GetCurrent51DownMixes().mToStereo;
    case 6: return ACMSame;
    default: return nullptr;
    }
}

MixFunction GetMixOf32Channels(int inTo)
{
    switch (inTo) {
    case 1: return ACM16ChannelToMono;
    case 2: return ACM16ChannelToStereo;
    case 6: return ACM16ChannelTo51;
    case 32: return ACMSame;
    // Unlike the other sources, 32 channels have a function for every target, even a count of 0.
    default: return ACMCopyChannelsByIndex;
    }
}

/// The channels of mono, stereo, 5.1 or 32 channels with exactly the standard labels; 0 for any other layout.
unsigned CountStandardChannels(const AudioChannelLayout& inLayout)
{
    // The kernels read channels by fixed position, so the order must match too: 5.1 in another
    // order is recognised as 5.1 but differs from the standard layout and gives 0.
    return inLayout == GetStandardChannelLayout(ChannelTypeFromLayout(inLayout)) ? CountChannels(inLayout)
                                                                                 : 0;
}

} // namespace

void Set51MixdownType(unsigned inType)
{
    sMixdownType.store(inType, std::memory_order_relaxed);
}

MixFunction GetMixFunction(const AudioChannelLayout& inFrom, const AudioChannelLayout& inTo)
{
    // Has to come first: two equal layouts of four channels would both count as 0 below and get
    // null.
    if (inFrom == inTo)
        return ACMSame;
    return GetMixFunctionByChannels(
        CountStandardChannels(inFrom), static_cast<int>(CountStandardChannels(inTo)));
}

MixFunction GetMixFunction(Vq::AudioChannelType inFrom, Vq::AudioChannelType inTo)
{
    return GetMixFunction(GetStandardChannelLayout(inFrom), GetStandardChannelLayout(inTo));
}

MixFunction GetMixFunctionByChannels(unsigned inFrom, int inTo)
{
    switch (inFrom) {
    case 1: return inTo == 1 ? ACMSame : inTo == 2 ? ACMMonoToStereoDefault : nullptr;
    case 2: return inTo == 2 ? ACMSame : inTo == 1 ? ACMStereoToMonoDefault : nullptr;
    case 6: return GetMixOf51(inTo);
    case 32: return GetMixOf32Channels(inTo);
    default: return nullptr;
    }
}

} // namespace Cx::AudioChannelMix
