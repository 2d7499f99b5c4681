// Preloaded into the sanitized runs of the programs that use SDL (built by
// clang): a dlclose that keeps every library loaded until the process ends.
// SDL unloads the graphics and sound libraries it loaded before
// LeakSanitizer looks at exit, which then takes what their own data still
// held for lost.

extern "C" int dlclose(void*) {
    return 0;
}
