#pragma once

#include <kelocore/Strings.h>

#include <string>
#include <string_view>

namespace Brel {

/// A UTF-16 text that does not change, such as the name of a work queue.
class ConstString {
public:
    explicit ConstString(std::u16string_view inText)
        : mText(inText)
    {
    }

    std::u16string_view GetText() const { return mText; }

private:
    std::u16string mText;
};

/// The same text in UTF-8.
inline std::string MakeStdString(std::u16string_view inText)
{
    return kelocore::utility::UTF16to8(inText);
}

} // namespace Brel
