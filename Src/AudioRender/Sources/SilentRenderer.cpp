/*
 * Hands out one static object and guards the layout its holders share, clearing it only when the
 * use count is still zero under the mutex.
 */
#include "AudioRender/Sources/SilentRenderer.h"

#include "AudioRender/Context/Creator.h"
#include "ChannelMixing/ChannelLayouts.h"

#include <kelocore/Immortal.h>

namespace Cx {

using kelocore::threads::ScopedLock;

Result SilentRenderer::Create(const AudioChannelLayout& inLayout, InterfaceRef<IAudioGenerator>* outRenderer)
{
    static kelocore::utility::Immortal<SilentRenderer> sInstance;
    // The reference is taken before the layout is set. If a release has just brought the count to
    // 0, this makes it 1, and Release then finds 1 and keeps the new layout.
    const InterfaceRef<IAudioGenerator> renderer = sInstance->GetSelfRef();
    {
        const ScopedLock lock(sInstance->mMutex);
        sInstance->mLayout = inLayout;
    }
    return HandOut(renderer, outRenderer);
}

void SilentRenderer::Release()
{
    if (--sUseCount != 0)
        return;
    // Another thread may have taken a reference, and set its layout, since the count fell.
    const ScopedLock lock(mMutex);
    if (sUseCount == 0)
        mLayout = AudioChannelLayout();
}

unsigned SilentRenderer::GetNumChannels()
{
    const ScopedLock lock(mMutex);
    return CountChannels(mLayout);
}

AudioChannelLayout SilentRenderer::GetChannelLayout()
{
    const ScopedLock lock(mMutex);
    return mLayout;
}

} // namespace Cx
