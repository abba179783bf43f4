// The checks of an option's value after the whole line has been read (command_line.h), each
// refusing a bad one in the same words in every program: "option --scale: bad size '9' (1 to 8)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosting/command_line/command_line.h"

namespace platform {

// Throws CommandLineError("option OPTION: WHY").
[[noreturn]] void refuse_value(std::string_view option, const std::string& why);

// The whole number `text` (number.h's form) from `least` to `most`, or refused as "bad WHAT
// 'TEXT' (LEAST to MOST UNIT)".
std::int64_t whole_number(std::string_view option, std::string_view text, std::int64_t least,
                          std::int64_t most, std::string_view what, std::string_view unit = {});

// Refuses `text` as "bad WHAT 'TEXT' (A, B or C)".
[[noreturn]] void refuse_choice(std::string_view option, std::string_view text, std::string_view what,
                                const std::vector<std::string_view>& choices);

// What `text` names among `names`, or refused as refuse_choice does.
template <typename Names>
typename Names::mapped_type one_of(std::string_view option, std::string_view text, std::string_view what,
                                   const Names& names) {
    if (const auto found = names.find(std::string(text)); found != names.end()) return found->second;
    std::vector<std::string_view> choices;
    for (const auto& [name, value] : names) choices.push_back(name);
    refuse_choice(option, text, what, choices);
}

}  // namespace platform
