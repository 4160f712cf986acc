#pragma once

#include <cstdint>

namespace kelocore::utility {

/// A set of 32 bits, used as a channel mask: bit n for channel n. Indices are taken modulo 32.
class Flags {
public:
    constexpr Flags() = default;
    constexpr explicit Flags(std::uint32_t inBits)
        : mBits(inBits)
    {
    }

    /// The lowest `inCount` bits; all of them from 32 on.
    static constexpr Flags Lowest(unsigned inCount) { return Flags(inCount < 32 ? Bit(inCount) - 1 : ~0u); }

    constexpr std::uint32_t GetBits() const { return mBits; }
    constexpr bool Test(std::uint64_t inIndex) const { return (mBits & Bit(inIndex)) != 0; }
    constexpr bool Contains(Flags inOther) const { return (mBits & inOther.mBits) == inOther.mBits; }

    constexpr void Set(std::uint64_t inIndex) { mBits |= Bit(inIndex); }
    constexpr void Set(Flags inOther) { mBits |= inOther.mBits; }
    constexpr void Clear(std::uint64_t inIndex) { mBits &= ~Bit(inIndex); }
    constexpr void Clear(Flags inOther) { mBits &= ~inOther.mBits; }

    constexpr bool operator==(const Flags&) const = default;

private:
    static constexpr std::uint32_t Bit(std::uint64_t inIndex) { return 1u << (inIndex % 32); }

    std::uint32_t mBits = 0;
};

} // namespace kelocore::utility
