// What the leak check of an address-sanitized build of the program is told
// before it starts; ordinary builds compile nothing here.  Two system
// libraries that the SDL backend brings in keep memory the program can never
// give back: the D-Bus library holds a buffer from SDL_Init until exit, and
// Mesa's software GL driver, loaded while a window's renderer is chosen and
// unloaded again at SDL_Quit, takes the only pointers to its once-only setup
// with it.  Neither is the program's, so both are left out of the report.
// Those drivers are built without frame pointers, so allocation stacks are
// walked the slow way: the fast walk stops inside them, before a frame that
// names the library.  The ASAN_OPTIONS and LSAN_OPTIONS variables still
// override both.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GOURDLIGHT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GOURDLIGHT_ADDRESS_SANITIZER 1
#endif

#if defined(GOURDLIGHT_ADDRESS_SANITIZER)

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

// The list of what was left out is not printed: a clean run keeps stderr empty.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n";
}

#endif
