// The one machine that the game's calls act on: the picture, the drawing and console state, the
// keyboard buffer and the generator, bound to the host that runs it. The game's API is a set of
// free functions, so this is the single piece of global state the platform keeps.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/drawing/picture.h"
#include "platform/drawing/text.h"
#include "platform/drawing/text_window.h"
#include "platform/host.h"
#include "platform/key_queue.h"
#include "platform/trace.h"

namespace platform {

struct DrawingState {
    int colour = 15;
    int fill_style = 1;
    int fill_colour = 15;
    TextStyle text;
};

enum class GraphicsStatus { not_started, open, failed };

struct Machine {
    Host* host = nullptr;
    Tracer* tracer = nullptr;
    GraphicsStatus graphics = GraphicsStatus::not_started;
    Picture picture;
    DrawingState drawing;
    TextWindow console;
    KeyQueue keys;
    std::uint32_t rng_state = 1;
};

// Power on: a fresh machine, run by `host`, its calls reported to `tracer` if one is given.
void attach(Host& host, Tracer* tracer = nullptr);

// The attached machine. Calling a game operation before attach is a programming error.
Machine& machine();

// The two pieces of the record, for the one operation that needs more than the helpers below:
// printf records as many values as its format has.

// When a call begins, for its trace record; 0 when nobody listens, so the clock is not read.
inline TraceTime trace_begin() {
    Machine& m = machine();
    return m.tracer ? m.host->trace_time() : TraceTime{};
}

inline void trace(TraceTime begun, std::string_view op, std::initializer_list<TraceValue> args,
                  std::optional<int> ret = std::nullopt,
                  std::optional<std::string_view> text = std::nullopt) {
    Machine& m = machine();
    if (m.tracer) m.tracer->record({begun, op, {args.begin(), args.size()}, ret, text});
}

// How an operation of the game's reports itself: through one of these two, which take the time
// as it begins, so that no operation forgets its record or times it at another moment.

// An operation recorded as it begins, before its effect: a run that ends inside it still shows it.
inline void trace_call(std::string_view op, std::initializer_list<TraceValue> args,
                       std::optional<int> ret = std::nullopt) {
    trace(trace_begin(), op, args, ret);
}

// An operation whose record carries its result: `body` runs between its start and its record, and
// what it returns is the operation's result, traced as the int the game receives.
template <class Body>
auto trace_result(std::string_view op, std::initializer_list<TraceValue> args, Body&& body) {
    const TraceTime begun = trace_begin();
    const auto result = body();
    trace(begun, op, args, static_cast<int>(result));
    return result;
}

}  // namespace platform
