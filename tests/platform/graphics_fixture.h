// Where the drawing and console tests begin: a fresh machine on a stub host, its graphics
// started, and a tracer that holds only what the test itself calls.
#pragma once

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/hosting/run/idle_host.h"
#include "platform/machine.h"
#include "tests/platform/recording_tracer.h"

namespace platform::testing_support {

class InGraphicsMode : public ::testing::Test {
protected:
    void SetUp() override {
        attach(host_, &tracer_);
        int driver = 0;
        int mode = 0;
        initgraph(&driver, &mode, "c:\\gfx");
        tracer_.calls.clear();
    }

    IdleHost host_;
    RecordingTracer tracer_;
};

}  // namespace platform::testing_support
