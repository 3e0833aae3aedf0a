#pragma once

#include <memory>

// How the platform owns a handle of a C library: a std::unique_ptr that frees it with the library's
// own function, `Owned<SNDFILE, sf_close>`. What the function returns is of no use at that point.
template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};

template <class Handle, auto Release>
using Owned = std::unique_ptr<Handle, Releaser<Release>>;
