/*
 * Puts a fixed prefix before the UTF-16 message, converted to a `std::string`, and hands both to
 * `Exception`.
 */
#include <Cantrix/AudioPrefetchQueueFailure.h>

#include <Brel/ConstString.h>

namespace Cx {

AudioPrefetchQueueFailure::AudioPrefetchQueueFailure(std::u16string_view inMessage)
    : Exception("Brel::AudioPrefetchQueueFailure failed with message: " + Brel::MakeStdString(inMessage))
{
}

AudioPrefetchQueueFailure::~AudioPrefetchQueueFailure() = default;

} // namespace Cx
