#include <Cantrix/AudioWaveformQueue.h>
#include <Cantrix/Lifecycle.h>

#include <gtest/gtest.h>

namespace {

/// A listener, because those hear nothing in the process that GoogleTest starts for a death test. A test
/// that runs there finds the library untouched.
class LibraryLifetime final : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { Cx::Initialize(); }

    void OnTestProgramEnd(const testing::UnitTest&) override
    {
        Cx::Shutdown();
        Cx::AudioWaveformQueue::Shutdown();
    }
};

} // namespace

int main(int argc, char** argv)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a new process rather than a fork, as on Windows
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LibraryLifetime);
    return RUN_ALL_TESTS();
}
