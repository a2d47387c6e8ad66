/* Read before every C++ source of the musl build (-include): the few glibc
   names that Debian's libstdc++ headers, configured for glibc, use in
   declarations the program never instantiates (the ctype masks of
   std::ctype, reached from <string>; the clock wait of std::condition_variable,
   reached from <memory>). Nothing here is called. */
#pragma once
#include <locale.h>
#include <pthread.h>
#include <time.h>

typedef locale_t __locale_t;

/* glibc's bit values of the ctype classes. */
#define _ISupper (1 << 8)
#define _ISlower (1 << 9)
#define _ISalpha (1 << 10)
#define _ISdigit (1 << 11)
#define _ISxdigit (1 << 12)
#define _ISspace (1 << 13)
#define _ISprint (1 << 14)
#define _ISgraph (1 << 15)
#define _ISblank (1 << 0)
#define _IScntrl (1 << 1)
#define _ISpunct (1 << 2)
#define _ISalnum (1 << 3)

#ifdef __cplusplus
extern "C" int pthread_cond_clockwait(pthread_cond_t*, pthread_mutex_t*, clockid_t,
                                      const struct timespec*);
#endif
