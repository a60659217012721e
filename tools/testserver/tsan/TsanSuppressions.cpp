// Compiled into every ThreadSanitizer executable that links the loopback
// servers (the test executables, the headless client): the suppressions
// hold wherever the servers run, not only in the servers' own tests.
//
// Debian's cpp-httplib is a prebuilt, uninstrumented library. ThreadSanitizer
// sees none of its own loads, stores and atomics, only the libc calls it
// makes (memcpy, memcmp, ...), so it reports races between two of the
// library's connection threads that are none: the library initialises a
// function-local static (the set of methods its request-line parser checks
// against, 64-byte tree nodes) on the first connection's thread, and a
// second connection reads it with memcmp after the inlined, uninstrumented
// check of the static's guard, a synchronisation ThreadSanitizer cannot see.
// HttplibFirstRequests.cpp shows it with the library alone. The accesses the
// library makes itself are let through; every access of our code, the
// handlers included, stays checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}
