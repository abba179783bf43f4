// The simulator run as a program, its output and status read back.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/sim/sim_test_support.h"

namespace sim::testing_support {

struct Result {
    int status;  // 128 + the signal for a process ended by one, as shells give it
    std::string out;
    std::string err;
};

class SimProgram : public TempDirTest {
protected:
    Result run_sim(const std::string& args) { return run_shell("exec \"$SIM\" " + args + " </dev/null"); }

    // `script` run by sh in the test's folder, "$SIM" naming the simulator.
    Result run_shell(const std::string& script) {
        const std::string command = "cd '" + dir_.string() + "' && SIM='" + QUORBINEX_SIM_PATH + "' sh -c '" +
                                    escaped_for_quotes(script) + "' >'" + path("out") + "' 2>'" +
                                    path("err") + "'";
        const int raw = std::system(command.c_str());
        const int status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
        return {status, read_file(path("out")), read_file(path("err"))};
    }

private:
    static std::string escaped_for_quotes(const std::string& text) {
        std::string escaped;
        for (const char c : text) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return escaped;
    }
};

}  // namespace sim::testing_support
