// The call trace as JSON Lines: one object per call the game makes into the platform.
#pragma once

#include <string>
#include <string_view>

#include "platform/hosting/files/output.h"
#include "platform/trace.h"

namespace platform {

// Each line goes to the output in one write, so that a stream (a pipe, a terminal) only ever
// holds whole lines, wherever the program stops.
class TraceWriter final : public Tracer {
public:
    explicit TraceWriter(Output& out) : out_(out) {}
    void record(const TraceCall& call) override;

private:
    Output& out_;
};

// The game's strings are bytes of code page 437; the trace keeps each byte as the character
// of the same code, as UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

}  // namespace platform
