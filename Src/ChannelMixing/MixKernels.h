#pragma once

#include <Cantrix/AudioChannelMix.h>

namespace Cx::AudioChannelMix {

/// The one kernel that hosts reach only through the selectors: the copy for any number of channels.
void ACMCopyChannelsByIndex(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

} // namespace Cx::AudioChannelMix
