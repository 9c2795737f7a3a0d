#include "platform/ContendedLock.h"

#include <pthread.h>

namespace vantry {

// std::mutex is a plain pthread mutex here; made again as an adaptive one
// while nothing holds or waits on it.
void spinWhenContended(std::mutex& mutex) {
    pthread_mutexattr_t attributes;
    if (::pthread_mutexattr_init(&attributes) != 0) return;
    if (::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP) == 0) {
        ::pthread_mutex_destroy(mutex.native_handle());
        ::pthread_mutex_init(mutex.native_handle(), &attributes);
    }
    ::pthread_mutexattr_destroy(&attributes);
}

}  // namespace vantry
