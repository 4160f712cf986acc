/*
 * Writes a 44-byte header and then the samples, with every number passing through one lambda that
 * emits the low byte first, whatever the byte order of the machine.
 */
#include "WaveFile.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace Demo {

void WriteWaveFile(
    const std::string& inPath, std::span<const short> inSamples, unsigned inNumChannels, unsigned inHertz)
{
    std::ofstream file(inPath, std::ios::binary);
    const auto put = [&file](std::uint64_t inValue, int inBytes) {
        for (int byte = 0; byte < inBytes; ++byte)
            file.put(static_cast<char>(inValue >> 8 * byte));
    };

    const unsigned bytesPerFrame = 2 * inNumChannels;
    file << "RIFF";
    // Counts the bytes after this field: four samples give 36 + 8 = 44.
    put(36 + inSamples.size_bytes(), 4);
    file << "WAVEfmt ";
    put(16, 4); // the size of this chunk
    put(1, 2);  // PCM
    put(inNumChannels, 2);
    put(inHertz, 4);
    put(inHertz * bytesPerFrame, 4);
    put(bytesPerFrame, 2);
    put(16, 2); // bits per sample
    file << "data";
    put(inSamples.size_bytes(), 4);
    for (const short sample : inSamples)
        put(static_cast<std::uint16_t>(sample), 2);

    // Stream errors stick, so this one check also catches a failed open or earlier write.
    if (!file.flush())
        throw std::runtime_error("Could not write " + inPath);
}

} // namespace Demo
