// A machine powered on and in graphics mode, as the game has it after start-up, on a host whose
// waits are free.
#pragma once

#include "platform/graphics.h"
#include "platform/hosting/run/idle_host.h"
#include "platform/machine.h"

namespace bench {

class Session {
public:
    Session() {
        platform::attach(host_);
        int driver = 0;
        int mode = 0;
        platform::initgraph(&driver, &mode, "c:\\gfx");
        platform::setbkcolor(8);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    platform::IdleHost host_;
};

}  // namespace bench
