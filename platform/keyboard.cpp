#include "platform/keyboard.h"

#include "platform/machine.h"

namespace platform {

int kbhit() {
    Machine& m = machine();
    const auto begun = trace_begin();
    m.host->pump_keys(m.keys);
    const int waiting = m.keys.empty() ? 0 : 1;
    trace(begun, "kbhit", {}, waiting);
    return waiting;
}

int getch() {
    Machine& m = machine();
    const auto begun = trace_begin();
    m.host->pump_keys(m.keys);
    std::optional<std::uint8_t> code = m.keys.pop();
    while (!code) {
        m.host->show(m.picture);
        m.host->wait_for_key(m.keys);
        code = m.keys.pop();
    }
    trace(begun, "getch", {}, *code);
    return *code;
}

}  // namespace platform
