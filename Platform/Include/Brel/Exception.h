#pragma once

#include <kelocore/Export.h>

#include <stdexcept>

namespace Brel {

class CANTRIX_API Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~Exception() override;
};

/// An empty reference was used where an object is needed.
class CANTRIX_API NullInterfaceException : public Exception {
public:
    NullInterfaceException();
    ~NullInterfaceException() override;
};

/// Two references were compared, and one of the objects does not answer `BrelUnknown`.
class CANTRIX_API IllegalComparisonException : public Exception {
public:
    IllegalComparisonException();
    ~IllegalComparisonException() override;
};

/// Out of line, so that a dereference stays a test and a branch.
[[noreturn]] CANTRIX_API void ThrowNullInterface();

/// `*inObject`, or `NullInterfaceException` for null.
template <class T>
T& Dereference(T* inObject)
{
    if (!inObject) [[unlikely]]
        ThrowNullInterface();
    return *inObject;
}

} // namespace Brel
