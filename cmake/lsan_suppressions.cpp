// Linked into every executable of a sanitized build.
//
// SDL opens a D-Bus session connection at start-up. Where DISPLAY is set but no session bus
// runs (Xvfb, ssh, containers), libdbus tries X11 autolaunch, fails, and keeps one 1 KiB buffer
// for the life of the process. It is libdbus's own allocation, freed by nothing we can call, and
// it would make every run that starts SDL fail the leak check for reasons outside the program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
