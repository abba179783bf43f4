#include "platform/console.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/format.h"
#include "platform/machine.h"

namespace platform {

void gotoxy(int column, int row) {
    trace_call("gotoxy", {column, row});
    machine().console.go_to(column, row);
}

// The text goes into the picture at the cursor, where the console shows it at once. It is traced
// as "printf" with the format and the values as arguments and what it printed as its text.
void print_formatted(const char* format, std::initializer_list<int> values) {
    const auto begun = trace_begin();
    Machine& m = machine();
    const std::string_view pattern = format ? std::string_view(format) : std::string_view();
    const std::string text = format_text(pattern, {values.begin(), values.size()});
    m.console.write(m.picture, text);
    if (!m.tracer) return;
    std::vector<TraceValue> args{pattern};
    args.insert(args.end(), values.begin(), values.end());
    m.tracer->record({begun, "printf", args, std::nullopt, text});
}

}  // namespace platform
