/*
 * Checks the scalers that the library's own factory makes, and who keeps a factory alive while it
 * is installed. The installed factory is shared by the whole process, so the second test saves it
 * first and puts it back last.
 */
#include <Cantrix/Cantrix.h>

#include <gtest/gtest.h>

namespace Cx::Testing {
namespace {

// Reports its own end through a reference, so the flag has to outlive it.
class HostFactory final : public Brel::Implements<HostFactory, IAudioTimeScalerFactory> {
public:
    explicit HostFactory(bool& outDestroyed)
        : mDestroyed(outDestroyed)
    {
    }
    ~HostFactory() override { mDestroyed = true; }

    InterfaceRef<IAudioTimeScaler> CreateAudioTimeScaler(kelomediatypes::RenderQuality) override
    {
        return {};
    }

private:
    bool& mDestroyed;
};

TEST(AudioTimeScalerFactory, GivesAFreshScalerForAnyQuality)
{
    const auto factory = Brel::MakeRef<AudioTimeScalerFactory>();
    for (const int quality : {1, 4, 99}) {
        const auto scaler
            = factory->CreateAudioTimeScaler(static_cast<kelomediatypes::RenderQuality>(quality));
        EXPECT_EQ(scaler->GetRatio(), 0.0);
        scaler->Init(2.0, kelomediatypes::kFrameRate_Audio44100, 1, 1.0, 2048, 1);
        EXPECT_EQ(scaler->GetRatio(), 2.0);
    }
}

TEST(AudioTimeScalerFactory, TheLibraryHoldsAHostsFactoryWhileItIsInstalled)
{
    const InterfaceRef<IAudioTimeScalerFactory> previous = GetAudioTimeScalerFactory();
    bool destroyed = false;

    SetAudioTimeScalerFactory(Brel::MakeRef<HostFactory>(destroyed));
    EXPECT_NE(GetAudioTimeScalerFactory(), previous);
    // The getter's reference ends with this statement, so the library must still hold its own
    // after being given the same factory again.
    SetAudioTimeScalerFactory(GetAudioTimeScalerFactory());
    EXPECT_FALSE(destroyed);

    SetAudioTimeScalerFactory({});
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(GetAudioTimeScalerFactory());

    SetAudioTimeScalerFactory(previous);
}

} // namespace
} // namespace Cx::Testing
