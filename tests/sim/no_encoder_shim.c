// Preloaded into the simulator, it makes FFmpeg's lookup of one encoder (named by
// QUORBINEX_MISSING_ENCODER) find nothing, as a build of FFmpeg without that encoder would.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

typedef const void* (*Lookup)(const char*);

const void* avcodec_find_encoder_by_name(const char* name) {
    const char* missing = getenv("QUORBINEX_MISSING_ENCODER");
    if (missing && strcmp(name, missing) == 0) return NULL;
    void* symbol = dlsym(RTLD_NEXT, "avcodec_find_encoder_by_name");
    Lookup real;
    memcpy(&real, &symbol, sizeof real);
    return real(name);
}
