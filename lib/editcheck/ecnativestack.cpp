#include "editcheck/ecnativestack.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uintptr_t kReserve = 256 * 1024;

// The lowest address of the calling thread's stack (stacks grow downwards here);
// null when the system does not tell.
const char *stackLimit()
{
    thread_local const char *limit = nullptr;
    thread_local bool known = false;
    if (!known) {
        known = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void *address = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &address, &size) == 0)
                limit = static_cast<const char *>(address);
            pthread_attr_destroy(&attributes);
        }
    }
    return limit;
}

} // namespace

bool ecNativeStackLow()
{
    const char *limit = stackLimit();
    const char here = 0;
    return limit && reinterpret_cast<std::uintptr_t>(&here) - reinterpret_cast<std::uintptr_t>(limit) < kReserve;
}
