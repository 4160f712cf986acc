#pragma once

#include <kelocore/Export.h>

#include <sstream>
#include <string>
#include <string_view>

namespace kelocore {

using iUTF8StringStream = std::istringstream;
using oUTF8StringStream = std::ostringstream;

namespace utility {

// Whatever is malformed in the input becomes U+FFFD, the replacement character.
CANTRIX_API std::u16string UTF8to16(std::string_view inText);
CANTRIX_API std::string UTF16to8(std::u16string_view inText);

inline std::u16string AsciiToUTF16(std::string_view inText)
{
    return UTF8to16(inText);
}

} // namespace utility
} // namespace kelocore
