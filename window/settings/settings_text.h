// A settings file as the bytes it holds: the members of its one JSON object, each key with
// where its value lies. A save rewrites only the values it changes, so every other byte stays
// as it was: a newer version's keys however deep they nest, numbers as they were written, the
// layout. Nothing of the file is ever built up and written out again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace window {

struct SettingsMember {
    std::string key;          // as JSON decodes it
    std::size_t value_begin;  // the value's bytes in the text, white space around them left out
    std::size_t value_end;
};

struct SettingsText {
    std::string text;
    std::vector<SettingsMember> members;  // in the order the text has them
    std::size_t open;                     // where the object's '{' is
};

// The members of `text`; nullopt with `why` set when it is not one JSON object with nothing
// but white space after it.
std::optional<SettingsText> split_settings(std::string text, std::string& why);

// The value of the last member named `key` (the one JSON's readers take), or none.
std::optional<std::string_view> member_value(const SettingsText& settings, std::string_view key);

// The text with each of `values` (key, JSON value) in place of the last member of that key, or
// added after the last member where the text has none; every other byte as it was.
std::string with_values(const SettingsText& settings,
                        const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace window
