/*
 * Sets up and shuts down the process-wide parts: the prefetch queue, the time scaler factory and
 * the limit on nested sequence instances. `Shutdown` leaves the limit as it is, and its teardown
 * of the queue is final.
 */
#include <Cantrix/Lifecycle.h>

#include "AudioRender/Context/AudioRenderContextConstructor.h"
#include "Prefetch/AudioPrefetchLifecycle.h"

#include <Cantrix/AudioPrefetch.h>
#include <Cantrix/AudioTimeScalerFactory.h>
#include <Cantrix/NestableSequenceLimit.h>
#include <kelocore/DebugDatabase.h>
#include <kelocore/Strings.h>

namespace Cx {
namespace {

/// `inDefault` without the entry, and 0 if its text cannot be read as a number.
unsigned ReadDebugNumber(const char* inKey, unsigned inDefault)
{
    kelocore::oUTF8StringStream defaultText;
    defaultText << inDefault;
    // The default makes the trip through text as well, so a missing entry reads back as the same
    // number.
    kelocore::iUTF8StringStream text(
        kelocore::debug::DebugDatabase::Instance().GetEntry(inKey, defaultText.str()));
    unsigned number = 0;
    // Reading stops at the first character that is no digit, so "12abc" gives 12. A number too
    // large for `unsigned` gives 0.
    return text >> number ? number : 0;
}

} // namespace

void Initialize()
{
    // This may throw, in which case the factory and the limit are left untouched.
    AudioPrefetch::InitializeQueue();
    SetAudioTimeScalerFactory(Brel::MakeRef<AudioTimeScalerFactory>());
    SetMaxNestableSequenceInstances(
        ReadDebugNumber(kMaxNestableSequenceInstancesKey, GetMaxNestableSequenceInstances()));
}

void Shutdown()
{
    AudioPrefetch::ShutdownQueue();
    SetAudioTimeScalerFactory(nullptr);
}

void CancelAllPendingPrefetchRequests()
{
    AudioPrefetch::CancelAllPendingPrefetchRequests();
}

} // namespace Cx
