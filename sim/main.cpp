#include <iostream>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "sim/runner.h"
#ifdef QUORBINEX_WINDOW_HOST
#include "window/scripted_host.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const std::vector<sim::HostChoice> hosts = {
        sim::headless_host_choice,
#ifdef QUORBINEX_WINDOW_HOST
        {"window", window::make_scripted_host},
#endif
    };
    return sim::run_program(
        args,
        [] {
            game::reset_state();
            game::main();
        },
        hosts, std::cout, std::cerr);
}
