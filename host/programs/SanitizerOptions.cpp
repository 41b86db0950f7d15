// AddressSanitizer's defaults, which it reads from the executable alone: every program and test
// links this file (quillo_sanitizer_options). The vista bundle test keeps a copy of the
// controller of its own beside the bundle's, which is meant: only duplicates whose sizes differ
// are reported. The thread-local blocks of libraries loaded with dlopen (bundles, the fonts and
// network parts) are not followed: the runtime misreads glibc's and its leak check would crash
// at exit.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(QUILLO_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() { return "detect_odr_violation=1:intercept_tls_get_addr=0"; }
#endif
