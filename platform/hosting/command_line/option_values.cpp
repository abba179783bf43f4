/*
 * Turns a value that fails its check into a CommandLineError: whole_number and refuse_choice each
 * build the reason, with the rejected text quoted and what would be accepted in brackets, and hand
 * it to refuse_value, which throws.
 */
#include "platform/hosting/command_line/option_values.h"

#include "platform/hosting/files/quoted.h"
#include "platform/hosting/replay/number.h"

namespace platform {

void refuse_value(std::string_view option, const std::string& why) {
    throw CommandLineError("option " + std::string(option) + ": " + why);
}

std::int64_t whole_number(std::string_view option, std::string_view text, std::int64_t least,
                          std::int64_t most, std::string_view what, std::string_view unit) {
    if (const auto number = parse_integer(text, least, most)) return *number;
    refuse_value(option, "bad " + std::string(what) + " " + quoted_token(text) + " (" +
                             std::to_string(least) + " to " + std::to_string(most) +
                             (unit.empty() ? "" : " ") + std::string(unit) + ")");
}

void refuse_choice(std::string_view option, std::string_view text, std::string_view what,
                   const std::vector<std::string_view>& choices) {
    std::string listed;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Only the last choice is joined with "or": three choices give "A, B or C", two give "A or
        // B", and a single one stands alone.
        if (i > 0) listed += i + 1 == choices.size() ? " or " : ", ";
        listed += choices[i];
    }
    refuse_value(option, "bad " + std::string(what) + " " + quoted_token(text) + " (" + listed + ")");
}

}  // namespace platform
