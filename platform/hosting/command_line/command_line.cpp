#include "platform/hosting/command_line/command_line.h"

#include <CLI/CLI.hpp>
#include <utility>

#include "platform/hosting/command_line/help_layout.h"
#include "platform/hosting/files/quoted.h"

namespace platform {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// CLI11's own layout, with each description wrapped, and what an option cannot go with said in
// words after its description.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(const Pairs& apart) : apart_(apart) {}

    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_size() != 0 && !option->get_type_name().empty()
                   ? " " + option->get_type_name()
                   : "";
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        std::string description = option->get_description();
        const std::string name = option->get_name();
        for (const auto& [one, other] : apart_) {
            if (one == name) description += "; not with " + other;
            if (other == name) description += "; not with " + one;
        }
        return wrapped(description, help_width - help_names_width);
    }

private:
    const Pairs& apart_;
};

}  // namespace

struct CommandLine::Declared {
    struct Entry {
        std::string name;
        CLI::Option* option;
        bool flag;
        bool many;
    };

    Declared(const std::string& program, const std::string& about) : app(about, program) {}

    CLI::App app;
    std::vector<Entry> entries;
    Pairs apart;
};

std::string with_help_pointer(std::string_view program, std::string_view message) {
    return std::string(message) + " (see " + std::string(program) + " --help)";
}

std::optional<std::string> GivenOptions::value(std::string_view option) const {
    const auto found = given_.find(option);
    if (found == given_.end()) return std::nullopt;
    return found->second.front();
}

std::vector<std::string> GivenOptions::values(std::string_view option) const {
    const auto found = given_.find(option);
    return found == given_.end() ? std::vector<std::string>{} : found->second;
}

CommandLine::CommandLine(std::string program, const std::string& about)
    : declared_(std::make_unique<Declared>(program, about)) {
    CLI::App& app = declared_->app;
    // The help and version are given like any flag, and looked at once the whole line is known
    // to be right; extra words are refused here, in this file's words, after the line is read.
    app.set_help_flag();
    app.allow_extras();
    // The same options on every system: a word that begins with / is a path.
    app.allow_windows_style_options(false);
    app.formatter(std::make_shared<HelpFormatter>(declared_->apart));
    app.get_formatter()->column_width(help_names_width);
    flag("--version", "show the version");
    flag("-h,--help", "show this text");
}

CommandLine::~CommandLine() = default;

void CommandLine::flag(const std::string& name, const std::string& help) {
    CLI::Option* option = declared_->app.add_flag(name, help);
    declared_->entries.push_back({option->get_name(), option, true, false});
}

void CommandLine::option(const std::string& name, const std::string& value_name, const std::string& help) {
    CLI::Option* option = declared_->app.add_option(name, help)
                              ->type_name(value_name)
                              ->expected(1)
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    declared_->entries.push_back({option->get_name(), option, false, false});
}

void CommandLine::repeatable_option(const std::string& name, const std::string& value_name,
                                    const std::string& help) {
    option(name, value_name, help);
    declared_->entries.back().many = true;
}

void CommandLine::apart(const std::string& one, const std::string& other) {
    declared_->apart.emplace_back(one, other);
}

void CommandLine::footer(const std::string& text) { declared_->app.footer(text); }

std::string CommandLine::help() const { return declared_->app.help(); }

GivenOptions CommandLine::read(std::span<const std::string_view> args) {
    Declared& declared = *declared_;
    std::optional<std::string> lacking;  // the option whose value the line does not give
    try {
        // CLI11 takes the words last first.
        declared.app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ArgumentMismatch&) {
        // An option takes the word after it whatever it is: only the last word can lack one.
        const std::string_view last = args.back();
        lacking = std::string(last.substr(0, last.find('=')));
    } catch (const CLI::ParseError& error) {
        throw CommandLineError("the command line cannot be read: " + quoted_token(error.what()));
    }
    // Left to right: words no option took come before a value missing at the end.
    if (const std::vector<std::string> extra = declared.app.remaining(); !extra.empty()) {
        const std::string& word = extra.front();
        throw CommandLineError((word.starts_with("-") ? "unknown option " : "unexpected argument ") +
                               quoted_token(word));
    }
    if (lacking) throw CommandLineError("option " + *lacking + " needs a value");

    GivenOptions given;
    for (const Declared::Entry& entry : declared.entries) {
        const std::vector<std::string>& words = entry.option->results();
        if (words.empty()) continue;
        // What CLI11 records for a flag given alone; anything else came after '='.
        const std::string alone = entry.option->get_flag_value(entry.name, "");
        for (const std::string& word : words)
            if (entry.flag && word != alone)
                throw CommandLineError("option " + entry.name + " takes no value");
        if (words.size() > 1 && !entry.many)
            throw CommandLineError("option " + entry.name + " is given twice");
        given.given_[entry.name] = words;
    }
    for (const auto& [one, other] : declared.apart)
        if (given.has(one) && given.has(other))
            throw CommandLineError("options " + one + " and " + other + ": give one of them");
    given.help = given.has("--help");
    given.version = given.has("--version");
    return given;
}

}  // namespace platform
