/*
 * Builds channel layouts as ordered lists of speaker labels.
 */
#include <kelomediatypes/AudioChannelDescription.h>

namespace kelomediatypes {

using enum AudioChannelDescription;

AudioChannelLayout CreateMonoChannelLayout()
{
    return {kMono};
}

AudioChannelLayout CreateStereoChannelLayout()
{
    return {kLeft, kRight};
}

AudioChannelLayout Create51ChannelLayout()
{
    return {kLeft, kRight, kCentre, kLowFrequency, kLeftSurround, kRightSurround};
}

// The same six labels as the other 5.1 layout, but the surrounds stand at positions 2 and 3 and
// the centre and low-frequency channels come last.
AudioChannelLayout CreateLegacy51ChannelLayout()
{
    return {kLeft, kRight, kLeftSurround, kRightSurround, kCentre, kLowFrequency};
}

AudioChannelLayout CreateMultichannelLayout(unsigned inNumChannels)
{
    return AudioChannelLayout(inNumChannels, kDiscrete);
}

} // namespace kelomediatypes
