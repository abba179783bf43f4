// A program's command line, read by the same rules in every program that has one: an option
// is a word that begins with -- (and -h for --help), its value the next word whatever it is, or
// what follows '=' (--scale 3, --scale=3); each option may be given once, unless it is declared
// as one given many times. The whole line is read, and its form checked, before any value is
// looked at: an unknown option, a word no option takes, an option without its value, a value
// given to an option that takes none, an option given twice, and two options that do not go
// together are refused; then the program checks each value (option_values.h), and only a line
// found right in every part gives its help, version or run.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A mistake on the command line, naming the option or word in question. The program says it
// in one line, with_help_pointer, and ends with usage_status.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The status of a bad command line; the game's own statuses are 1 and 255.
inline constexpr int usage_status = 2;

// "MESSAGE (see PROGRAM --help)": where the right forms are, after any mistake on the line.
std::string with_help_pointer(std::string_view program, std::string_view message);

// What a line gave each option, word for word, in the order given.
class GivenOptions {
public:
    bool help = false;
    bool version = false;

    bool has(std::string_view option) const { return given_.contains(option); }
    // The value of an option given once.
    std::optional<std::string> value(std::string_view option) const;
    std::vector<std::string> values(std::string_view option) const;

private:
    friend class CommandLine;
    std::map<std::string, std::vector<std::string>, std::less<>> given_;
};

class CommandLine {
public:
    // `about`: the line the help begins with. Every program takes -h or --help, and --version.
    CommandLine(std::string program, const std::string& about);
    ~CommandLine();

    // An option without a value, such as --mute.
    void flag(const std::string& name, const std::string& help = {});
    // An option with a value, which the help names `value_name`.
    void option(const std::string& name, const std::string& value_name, const std::string& help = {});
    // An option given as many times as the caller likes, a value each time.
    void repeatable_option(const std::string& name, const std::string& value_name,
                           const std::string& help = {});
    // Two options that cannot be given together; the help says so under each.
    void apart(const std::string& one, const std::string& other);
    void footer(const std::string& text);

    // The words after the program's name. Throws CommandLineError for a line of a wrong form.
    GivenOptions read(std::span<const std::string_view> args);

    // The options, each with its value's name and its words, in 80 columns (help_layout.h).
    std::string help() const;

    struct Declared;

private:
    std::unique_ptr<Declared> declared_;
};

}  // namespace platform
