/*
 * Converts between UTF-8 and UTF-16, one code point at a time. The `TakeCodePoint` overloads cut a
 * code point off the front of the text and turn malformed input into U+FFFD, so the encoding loops
 * see only scalar values. Each call removes at least one unit, which is why those loops end.
 */
#include <kelocore/Strings.h>

#include <bit>

namespace kelocore::utility {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kFirstOfPairs = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

/// The smallest code point that needs so many continuation bytes in UTF-8.
constexpr char32_t kSmallestWithContinuations[] = {0, 0x80, 0x800, 0x10000};

// Each kind fills a block of 1024 units, so clearing the low ten bits gives the start of its
// block: 0xD83D becomes 0xD800.
bool IsSurrogate(char32_t inUnit, char32_t inKind)
{
    return (inUnit & ~char32_t{0x3FF}) == inKind;
}

bool IsScalarValue(char32_t inCode)
{
    return inCode <= kLastCodePoint && !IsSurrogate(inCode, kHighSurrogates)
        && !IsSurrogate(inCode, kLowSurrogates);
}

// The text must not be empty.
char32_t TakeCodePoint(std::string_view& ioText)
{
    const auto lead = static_cast<unsigned char>(ioText.front());
    ioText.remove_prefix(1);
    // The leading one bits give the length: 0xE2 is 11100010, so three bytes. No such bit means
    // ASCII, and a single one marks a stray continuation byte.
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    if (length == 1 || length > 4)
        return kReplacement;

    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The offending byte stays in the text and is read again as a lead: C3 41 gives U+FFFD,
        // then "A".
        if (ioText.empty() || (ioText.front() & 0xC0) != 0x80)
            return kReplacement;
        code = code << 6 | (ioText.front() & 0x3F);
        ioText.remove_prefix(1);
    }
    // Also refuses overlong forms, such as C0 80 for zero.
    return code >= kSmallestWithContinuations[length - 1] && IsScalarValue(code) ? code : kReplacement;
}

char32_t TakeCodePoint(std::u16string_view& ioText)
{
    const char32_t first = ioText.front();
    ioText.remove_prefix(1);
    if (!IsSurrogate(first, kHighSurrogates) || ioText.empty()
        || !IsSurrogate(ioText.front(), kLowSurrogates))
        return IsScalarValue(first) ? first : kReplacement;
    const char32_t second = ioText.front();
    ioText.remove_prefix(1);
    // For D83D DE00 this is 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
    return kFirstOfPairs + ((first - kHighSurrogates) << 10 | (second - kLowSurrogates));
}

} // namespace

std::u16string UTF8to16(std::string_view inText)
{
    std::u16string result;
    while (!inText.empty()) {
        const char32_t code = TakeCodePoint(inText);
        if (code < kFirstOfPairs) {
            result += static_cast<char16_t>(code);
        } else {
            result += static_cast<char16_t>(kHighSurrogates + ((code - kFirstOfPairs) >> 10));
            result += static_cast<char16_t>(kLowSurrogates + (code & 0x3FF));
        }
    }
    return result;
}

std::string UTF16to8(std::u16string_view inText)
{
    constexpr char32_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    std::string result;
    while (!inText.empty()) {
        const char32_t code = TakeCodePoint(inText);
        int continuations = 3;
        // Ends at index 0 at the latest, whose entry is 0. U+20AC stops at 2 and becomes E2 82 AC.
        while (code < kSmallestWithContinuations[continuations])
            --continuations;
        result += static_cast<char>(kLeadMarks[continuations] | code >> 6 * continuations);
        while (continuations-- > 0)
            result += static_cast<char>(0x80 | (code >> 6 * continuations & 0x3F));
    }
    return result;
}

} // namespace kelocore::utility
