// The C++20 coroutine types from whichever header the C++ library has: <coroutine>, or the
// <experimental/coroutine> of older libraries (the browser build's).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace iron::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace iron::co
#else
#include <experimental/coroutine>
namespace iron::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace iron::co
#endif
