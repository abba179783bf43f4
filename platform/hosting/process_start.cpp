#include "platform/hosting/process_start.h"

#include <csignal>

#include "platform/hosting/file_system.h"

namespace platform {

namespace {

#ifdef _WIN32
constexpr const char* nowhere = "NUL";
// A program without a console has descriptors 0 to 2 on no handle (-2) rather than closed.
bool is_open(int fd) { return _get_osfhandle(fd) >= 0; }
#else
constexpr const char* nowhere = "/dev/null";
bool is_open(int fd) { return fcntl(fd, F_GETFD) >= 0; }
#endif

}  // namespace

void prepare_process() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (is_open(fd)) continue;
        const int opened = open(nowhere, (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) | O_BINARY);
        if (opened < 0) continue;
        // Where the ones below are open, the lowest free descriptor is this one already.
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
#ifdef SIGXFSZ  // Windows sets no limit on a file's size
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace platform
