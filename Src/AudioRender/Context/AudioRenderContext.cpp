/*
 * Stores the host's settings and record range, and hands the name and flags to the constructor, so
 * `Init` has to run before `ReleaseConstructor`.
 */
#include "AudioRender/Context/AudioRenderContext.h"

#include <kelocore/Contract.h>

namespace Cx {

Result AudioRenderContext::Init(const Settings& inSettings, TickTime inRecordStart, TickTime inRecordEnd,
    Prefetcher* inPrefetcher, const kelocore::utility::ImmutableString& inName, ComponentFlags inFlags)
{
    constexpr const char* kSource = R"(..\..\Src\AudioRender\AudioRenderContext)";
    constexpr const char* kFunction = "Cx::AudioRenderContext::Init";
    // On null the context keeps its idle prefetcher, so `GetPrefetcher` still has an object to
    // return.
    if (KELO_EXPECTS(inPrefetcher != NULL, kSource, kFunction, 116))
        mPrefetcher = inPrefetcher;
    KELO_EXPECTS(inRecordStart >= kelomediatypes::kTime_Min, kSource, kFunction, 117);
    KELO_EXPECTS(inRecordEnd <= kelomediatypes::kTime_Max, kSource, kFunction, 118);

    mSettings = inSettings;
    mRecordStart = inRecordStart;
    mRecordEnd = inRecordEnd;
    mConstructor->SetFlags(inName, inFlags);
    return kResult_Success;
}

kelocore::utility::ImmutableString AudioRenderContext::GetName()
{
    // The name lives in the constructor and goes with it.
    return mConstructor ? mConstructor->GetName() : kelocore::utility::ImmutableString::sNullString;
}

} // namespace Cx
