#pragma once

#include <kelocore/Gate.h>

#include <gtest/gtest.h>

namespace Cx::Testing {

/// How long a test waits for something that must happen. Only a failing test waits it out.
inline constexpr std::int32_t kPatienceInMilliseconds = 30'000;

/// Something that happens once, on one thread, and that others wait for.
class Event {
public:
    void Set() { mGate.Open(); }
    void Wait() { EXPECT_TRUE(mGate.PassThrough(kPatienceInMilliseconds)) << "The event never came."; }

private:
    kelocore::threads::Gate mGate;
};

} // namespace Cx::Testing
