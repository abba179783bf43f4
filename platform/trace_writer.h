// The call trace as JSON Lines: one object per call the game makes into the platform.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "trace.h"

namespace platform {

class TraceWriter final : public Tracer {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}
    void record(const TraceCall& call) override;

private:
    std::ostream& out_;
};

// The game's strings are bytes of code page 437; the trace keeps each byte as the character
// of the same code, as UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

}  // namespace platform
