// The coroutine library names the engine uses (eng::coro::coroutine_handle, suspend_always,
// suspend_never): the standard <coroutine>, or <experimental/coroutine> on a standard library
// that keeps them there still (libc++ 13, which the browser build uses).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif
