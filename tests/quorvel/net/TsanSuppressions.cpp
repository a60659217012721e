// Debian's cpp-httplib is a prebuilt, uninstrumented library: ThreadSanitizer
// sees the copies its server threads make but not the synchronisation
// around them, and reports races inside it that are none. Only accesses the
// library makes itself are let through; our handlers stay checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}
