// zlib's entry point for a deflate stream, answered by the executable: a
// stream begun at the default level while a print job's document is open
// takes the fastest level (print/PageDeflate.h says why); every other stream
// gets the level it asks for. The executable's own definition is the one its
// shared libraries (Qt, and zlib's compress) bind to, which is why it is
// exported whatever the visibility the build gives. It is built only where
// zlib is a shared library: linked with a static one, the definition would
// clash with zlib's own.

#include "print/PageDeflate.h"

#include <zlib.h>

extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level, const char* version,
                                                                  int stream_size)
{
    // zlib's own deflateInit_ is deflateInit2_ with these arguments; its
    // memory level of 8 is DEF_MEM_LEVEL.
    constexpr int memory_level = 8;
    if (level == Z_DEFAULT_COMPRESSION && PrintJobDocumentOpen())
        level = Z_BEST_SPEED;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, memory_level, Z_DEFAULT_STRATEGY, version,
                         stream_size);
}
