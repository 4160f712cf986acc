/*
 * Defines the exceptions for null interface pointers and failed comparisons of references, and a
 * helper that throws the former.
 */
#include <Brel/Exception.h>

namespace Brel {

Exception::~Exception() = default;

NullInterfaceException::NullInterfaceException()
    : Exception("A NULL interface pointer has been dereferenced.")
{
}

NullInterfaceException::~NullInterfaceException() = default;

IllegalComparisonException::IllegalComparisonException()
    : Exception("A comparison of two refs has failed because we are unable to convert one of them to "
                "BrelUnknown.")
{
}

IllegalComparisonException::~IllegalComparisonException() = default;

// Never returns normally, so nothing after a call to it runs.
void ThrowNullInterface()
{
    throw NullInterfaceException();
}

} // namespace Brel
