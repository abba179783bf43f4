/*
 * Both calls pump the host's keys into the queue before looking at it, inside trace_result, so a
 * record carries the result but the time the call began.
 */
#include "platform/keyboard.h"

#include "platform/machine.h"

namespace platform {

int kbhit() {
    Machine& m = machine();
    return trace_result("kbhit", {}, [&] {
        m.host->pump_keys(m.keys);
        return m.keys.empty() ? 0 : 1;
    });
}

int getch() {
    Machine& m = machine();
    return trace_result("getch", {}, [&] {
        m.host->pump_keys(m.keys);
        std::optional<std::uint8_t> code = m.keys.pop();
        while (!code) {
            // Shown before each wait, so the player sees everything drawn so far while the game
            // blocks.
            m.host->show(m.picture);
            m.host->wait_for_key(m.keys);
            code = m.keys.pop();
        }
        return int{*code};
    });
}

}  // namespace platform
