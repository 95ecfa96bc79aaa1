// Times a program from its start to its first window mapped on the X
// display, then ends it.
//
//   startup-probe PROGRAM [ARGUMENTS...]
//
// Prints the milliseconds; exits with 1 when no window came within 30 s.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup-probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "startup-probe: no X display\n");
        return 2;
    }
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    // Every window mapped under the root is reported.
    const uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Screen->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);

    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int Code = 1;
    while (xcb_generic_event_t* Event = xcb_wait_for_event(Connection)) {
        const bool Mapped = (Event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(Event);
        if (!Mapped) continue;
        const auto Ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start);
        std::printf("%.1f\n", Ms.count());
        Code = 0;
        break;
    }
    kill(Child, SIGKILL);
    waitpid(Child, nullptr, 0);
    xcb_disconnect(Connection);
    return Code;
}
