#pragma once

#include <Cantrix/IAudioGenerator.h>

#include <cstdint>
#include <map>

namespace Cx {

/// For each channel of a clip, the channel of a source that it plays.
using AudioClipChannelMap = std::map<std::uint64_t, std::uint64_t>;

/// The sources of a clip, each with the channels that it feeds.
using AudioClipSourceMap = std::map<InterfaceRef<IAudioGenerator>, AudioClipChannelMap>;

} // namespace Cx
