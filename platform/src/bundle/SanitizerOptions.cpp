// AddressSanitizer's defaults for the programs that load bundles. Those programs link the shared
// static libraries whole (quillo_link_like_host), so this file is in every one of them, and in
// no bundle. A bundle carries its own copies of those libraries, bound to the program's copies
// at load time so that each process-wide object exists once; the duplicates are identical, so
// only duplicates whose sizes differ are reported.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(QUILLO_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() { return "detect_odr_violation=1"; }
#endif
