#include "platform/hosting/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace platform {

void prepare_process() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0) continue;
        // The lowest free descriptor is this one, since the ones below it are open.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
