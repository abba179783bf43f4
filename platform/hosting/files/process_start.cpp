#include "platform/hosting/files/process_start.h"

#include <csignal>

#include "platform/hosting/files/file_system.h"

namespace platform {

void prepare_process() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (descriptor_open(fd)) continue;
        const int opened = open(null_device, (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) | O_BINARY);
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
