/*
 * Collects the channels that a mixing matrix reads and those it writes as sets of flags, so an
 * output fed by several inputs appears once.
 */
#include <Cantrix/AudioChannelMatrix.h>

namespace Cx {

using kelocore::utility::Flags;

Flags EnumerateInputChannels(const AudioChannelMatrix& inMatrix)
{
    Flags channels;
    // An input counts even if its list of outputs is empty.
    for (const auto& [input, outputs] : inMatrix)
        channels.Set(input);
    return channels;
}

Flags EnumerateOutputChannels(const AudioChannelMatrix& inMatrix)
{
    Flags channels;
    for (const auto& [input, outputs] : inMatrix) {
        for (const std::uint64_t output : outputs)
            channels.Set(output);
    }
    return channels;
}

AudioMatrixString AudioMatrixToString(const AudioChannelMatrix&)
{
    return {};
}

} // namespace Cx
