#pragma once
// Reads a zip archive out of an already open file, limited to its first
// `length` bytes, so the file that was checked is the very file that is
// unpacked (a name can be swapped between two opens; an open file cannot),
// and bytes after the archive (a signature trailer) stay out of reach.
#include <cstdint>

namespace QuorvelLib {

// An unzFile over the descriptor, or null when it is no archive. The
// descriptor stays the caller's: closing the archive does not close it.
void* openZipDescriptor(int fd, uint64_t length);

}  // namespace QuorvelLib
