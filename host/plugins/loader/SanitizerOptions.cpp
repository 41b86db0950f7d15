// AddressSanitizer's defaults for the programs that load bundles: the program holds this room
// whole, and so do the tests linked like it (quillo_link_like_host); no bundle or shared part
// does, and the sanitizer reads these only from the executable. A bundle carries its own copies
// of the shared library, bound to the program's copies at load time so that each process-wide
// object exists once; the duplicates are identical, so only duplicates whose sizes differ are
// reported. The thread-local blocks of libraries loaded with dlopen (the program's parts) are
// not followed: the runtime misreads glibc's and its leak check would crash at exit.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(QUILLO_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() { return "detect_odr_violation=1:intercept_tls_get_addr=0"; }
#endif
