/*
 * Derives an id for a keyframe from a hash of its value type, value, time, codes and eases.
 */
#include <Vq/Keyframe.h>

#include <Brel/MixHash.h>

#include <string_view>

kelocore::utility::Guid Vq::KeyframeBase::HashWithValue(const void* inValue, std::size_t inBytes) const
{
    Brel::HashValue hash;
    const auto mixIn = [&hash](const void* inPiece, std::size_t inLength) {
        hash.mByteCount += static_cast<std::uint32_t>(inLength);
        Brel::MixHash::MixInData(hash, inPiece, inLength);
    };

    // The order and width of these pieces are part of the id: changing either changes the ids of
    // existing keyframes.
    constexpr std::string_view kSalt = "Keyframe::HashKeyFrame";
    const std::uint32_t valueType = GetValueType();
    mixIn(kSalt.data(), kSalt.size());
    mixIn(&valueType, sizeof valueType);
    mixIn(inValue, inBytes);
    mixIn(&mTime, sizeof mTime);
    mixIn(&mFirstCode, sizeof mFirstCode);
    mixIn(&mSecondCode, sizeof mSecondCode);
    mixIn(&mIncomingEase, sizeof mIncomingEase);
    mixIn(&mOutgoingEase, sizeof mOutgoingEase);

    // The id reads as the four words of the hash, each with its highest byte first.
    const auto [first, second, third] = hash.mState;
    // With a third word of 0x11223344 and 0x50 bytes mixed in, the eight bytes are 11 22 33 44 00
    // 00 00 50.
    const std::uint64_t rest = std::uint64_t{third} << 32 | hash.mByteCount;
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(rest >> (56 - 8 * i));
    return {first, static_cast<std::uint16_t>(second >> 16), static_cast<std::uint16_t>(second), bytes};
}
