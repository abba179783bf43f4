/*
 * Prepares the process, then passes the arguments after the program's name to run_program, whose
 * result becomes the exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/hosting/files/process_start.h"
#include "sim/runner.h"

int main(int argc, char** argv) {
    platform::prepare_process();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return sim::run_program(args, game::power_on, std::cout, std::cerr);
}
