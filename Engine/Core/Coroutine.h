#pragma once

// The coroutine library types under one name. The standard header is the normal case; the libc++
// that the WebAssembly toolchain brings still has them only as the experimental header, which the
// same compiler accepts for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coroutines {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::Coroutines
#else
#include <experimental/coroutine>
namespace Engine::Coroutines {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::Coroutines
#endif
