// A tracer for tests of the platform's operations: it keeps copies of the records.
#pragma once

#include <vector>

#include "platform/trace.h"
#include "tests/support/copied_call.h"

namespace platform::testing_support {

class RecordingTracer : public Tracer {
public:
    void record(const TraceCall& call) override { calls.push_back(copy_of(call)); }

    std::vector<CopiedCall> calls;
};

}  // namespace platform::testing_support
