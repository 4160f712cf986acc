#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>
#include <kelocore/Contract.h>

#include <type_traits>
#include <utility>

namespace Cx {

/// Stores an object in the out-parameter of a factory function.
template <class Interface>
Result HandOut(std::type_identity_t<InterfaceRef<Interface>> inObject, InterfaceRef<Interface>* outObject)
{
    if (!KELO_EXPECTS(outObject != nullptr))
        return kResult_Unsupported;
    *outObject = std::move(inObject);
    return kResult_Success;
}

/// Makes a `Class`, runs its `Init`, and hands it out unless that failed.
template <class Class, class Interface, class... Arguments>
Result CreateAndInit(InterfaceRef<Interface>* outObject, Arguments&&... inArguments)
{
    // Refused before `Init` can change, or register, anything that it is given.
    if (!KELO_EXPECTS(outObject != nullptr))
        return kResult_Unsupported;
    const auto object = Brel::MakeRef<Class>();
    const Result result = object->Init(std::forward<Arguments>(inArguments)...);
    return Failed(result) ? result : HandOut(object, outObject);
}

/// Makes a `Class` and fills it with its `CopyFrom`.
template <class Class, class... Arguments>
InterfaceRef<Class> CreateCopy(const Class& inOriginal, const Arguments&... inArguments)
{
    const auto copy = Brel::MakeRef<Class>();
    copy->CopyFrom(inOriginal, inArguments...);
    return copy;
}

/// The result of an `Init` that went on to find out how many channels it has to work on.
inline Result RefuseIfTooWide(Result inResult, std::size_t inNumChannels)
{
    return inNumChannels > kMaxAudioBufferChannels ? kResult_Unsupported : inResult;
}

/// The channels of a buffer that an `Init` builds before it knows whether it refuses to be too wide. A refused
/// renderer never uses its buffers, so they need be no wider than a buffer can be.
inline unsigned BufferWidth(unsigned inNumChannels)
{
    return inNumChannels < kMaxAudioBufferChannels ? inNumChannels : kMaxAudioBufferChannels;
}

} // namespace Cx
