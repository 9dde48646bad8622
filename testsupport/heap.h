// SPDX-License-Identifier: GPL-3.0-or-later
// The heap in use, as whichever allocator is in charge counts it: glibc's,
// or AddressSanitizer's when the build has it.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KELVARAN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARAN_UNDER_ASAN 1
#endif
#endif
#ifndef KELVARAN_UNDER_ASAN
#define KELVARAN_UNDER_ASAN 0
#endif

#if KELVARAN_UNDER_ASAN
// The sanitizer runtime's own count; GCC ships no header declaring it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

constexpr bool UnderAddressSanitizer = KELVARAN_UNDER_ASAN != 0;

// Bytes handed out and not yet freed.
inline long long HeapInUse() {
#if KELVARAN_UNDER_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}
