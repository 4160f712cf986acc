#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace kelocore::utility {

/// A 16-byte id, kept and compared as two 64-bit words.
class Guid {
public:
    /// From the text form, "4f9cb3f7-c5df-4f33-b5a5-784cdf9c3fb9". A malformed text does not compile.
    consteval explicit Guid(std::string_view inText)
    {
        constexpr std::string_view kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
        constexpr std::string_view kDigits = "0123456789abcdef";
        if (inText.size() != kShape.size())
            throw std::invalid_argument("An id has 36 characters.");

        std::size_t digitsRead = 0;
        for (std::size_t i = 0; i < kShape.size(); ++i) {
            if (kShape[i] == '-' && inText[i] == '-')
                continue;
            const std::size_t digit = kDigits.find(inText[i]);
            if (kShape[i] == '-' || digit == std::string_view::npos)
                throw std::invalid_argument("An id is five groups of lower-case hexadecimal digits.");
            std::uint64_t& word = digitsRead++ < 16 ? mHigh : mLow;
            word = word << 4 | digit;
        }
    }

    /// From the fields, in the order in which the text form shows them.
    constexpr Guid(std::uint32_t inFirst, std::uint16_t inSecond, std::uint16_t inThird,
        const std::array<std::uint8_t, 8>& inBytes)
        : mHigh(std::uint64_t{inFirst} << 32 | std::uint64_t{inSecond} << 16 | inThird)
    {
        for (const std::uint8_t byte : inBytes)
            mLow = mLow << 8 | byte;
    }

    constexpr bool operator==(const Guid&) const = default;

private:
    std::uint64_t mHigh = 0;
    std::uint64_t mLow = 0;
};

} // namespace kelocore::utility
