#pragma once

#include <span>
#include <string>

namespace Demo {

/// Writes interleaved samples as 16-bit PCM. Throws if that fails.
void WriteWaveFile(
    const std::string& inPath, std::span<const short> inSamples, unsigned inNumChannels, unsigned inHertz);

} // namespace Demo
