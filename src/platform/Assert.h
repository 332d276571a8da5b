// The one assertion macro for programmer errors (bad data from files is reported, not asserted).
#pragma once

#include <cstdio>
#include <cstdlib>

#define ENG_ASSERT(cond, msg)                                                            \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "assertion failed: %s (%s:%d): %s\n", #cond, __FILE__, __LINE__, \
                   msg);                                                                 \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
