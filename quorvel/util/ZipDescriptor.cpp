/*
 * Gives minizip a set of I/O callbacks that read from a descriptor and treat a fixed length as the
 * end of the file. openStream copies the descriptor and length into a Stream, which later reads,
 * seeks and tells share until closeStream frees it. Reads and seeks both keep pos within length.
 */
#include "quorvel/util/ZipDescriptor.h"

#include <cerrno>
#include <new>

#include <unistd.h>
#include <unzip.h>

namespace QuorvelLib {

namespace {

struct Source {
    int fd;
    uint64_t length;
};

struct Stream {
    int fd;
    uint64_t length;
    uint64_t pos;
    // Set by a read error and reported through errorStream; a file that ends early does not set
    // it.
    bool failed;
};

voidpf ZCALLBACK openStream(voidpf opaque, const void*, int mode) {
    // Reading only: the archive is never changed through this path.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    const auto* source = static_cast<const Source*>(opaque);
    // nothrow, because an exception must not pass through minizip's C code; null makes the open
    // fail.
    return new (std::nothrow) Stream{source->fd, source->length, 0, false};
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<Stream*>(stream);
    if (s->pos >= s->length) return 0;
    // With length 100 and pos 90, a request for 4096 bytes is cut to 10.
    uint64_t want = s->length - s->pos;
    if (want > size) want = size;
    uint64_t done = 0;
    auto* out = static_cast<char*>(buf);
    while (done < want) {
        // pread takes its own offset, so the descriptor's shared file position is neither used nor
        // moved.
        const ssize_t n = ::pread(s->fd, out + done, static_cast<size_t>(want - done),
                                  static_cast<off_t>(s->pos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            s->failed = n < 0;
            break;
        }
        done += static_cast<uint64_t>(n);
        s->pos += static_cast<uint64_t>(n);
    }
    return static_cast<uLong>(done);
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream) {
    return static_cast<ZPOS64_T>(static_cast<Stream*>(stream)->pos);
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<Stream*>(stream);
    uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = s->pos;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = s->length;
            break;
        default:
            return -1;
    }
    // offset is compared first, so length - offset cannot wrap. With length 100, base 90 and
    // offset 10 land on 100, which is allowed; offset 11 is refused.
    if (offset > s->length || base > s->length - offset) return -1;
    s->pos = base + offset;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf stream) {
    delete static_cast<Stream*>(stream);
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf stream) {
    return static_cast<Stream*>(stream)->failed ? 1 : 0;
}

}  // namespace

void* openZipDescriptor(int fd, uint64_t length) {
    if (fd < 0) return nullptr;
    // Read only while the archive is opened, which happens right here.
    Source source{fd, length};
    // Starts uninitialised, so the callbacks and opaque must all be set before the open.
    zlib_filefunc64_def functions;
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = &source;
    // The name is only handed to openStream, which does not read it.
    return unzOpen2_64("package", &functions);
}

}  // namespace QuorvelLib
