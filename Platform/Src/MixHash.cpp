#include <Brel/MixHash.h>

#include <bit>
#include <span>

void Brel::MixHash::MixInData(HashValue& ioHash, const void* inBytes, std::size_t inCount)
{
    // Odd multipliers and rotations make each round a permutation of the state, so nothing mixed in is lost.
    auto& [a, b, c] = ioHash.mState;
    for (const std::uint8_t byte : std::span(static_cast<const std::uint8_t*>(inBytes), inCount)) {
        a = std::rotl((a + c + byte + 1) * 0x9E3779B1u, 13);
        b = std::rotl((b ^ a) * 0x6C8E9CF5u, 17);
        c = std::rotl((c + b) * 0xB5297A4Du, 11);
    }
}
