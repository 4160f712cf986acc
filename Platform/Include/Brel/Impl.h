#pragma once

namespace Brel {

/// The base of the state that a class keeps out of its header.
class Impl {
public:
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl() = default;
};

} // namespace Brel
