#pragma once

#include <kelocore/Export.h>

#include <compare>
#include <memory>
#include <string>
#include <string_view>

namespace kelocore::utility {

/// An interned text: equal texts are one object, so comparing two is comparing two pointers.
/// May be made, copied and destroyed on any thread.
class CANTRIX_API ImmutableString {
public:
    /// The null string, whose text is empty.
    static const ImmutableString sNullString;

    constexpr ImmutableString() = default;

    /// Interns a text for as long as a copy of the result lives. Takes a lock and may allocate.
    explicit ImmutableString(std::string_view inText);

    /// Interns a text for a constant; safe to call while statics are initialised.
    static ImmutableString CreateStatic(const char* inText) { return ImmutableString(inText); }

    bool IsEmpty() const { return !mText; }
    std::string_view GetText() const { return mText ? *mText : std::string_view(); }

    /// By identity: the order has nothing to do with the alphabet.
    std::strong_ordering operator<=>(const ImmutableString&) const = default;

private:
    std::shared_ptr<const std::string> mText;
};

} // namespace kelocore::utility
