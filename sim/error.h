// A mistake in how the simulator was called, or a file it cannot read or write. The simulator
// stops with status 2 and this message, which names the option, token or path.
#pragma once

#include <stdexcept>

namespace sim {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sim
