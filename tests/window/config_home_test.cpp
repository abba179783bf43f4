/*
 * Checks how the settings folder and the settings file's path follow from two environment
 * variables. Each row of a table sets or unsets both for one turn of the loop, and the earlier
 * values are back before the next row. The environment belongs to the whole process, so rows
 * cannot overlap.
 */
#include "window/settings/config_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "window/settings/user_folders.h"

namespace window {
namespace {

// Sets or unsets a variable for one case, and puts back what was there.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

struct HomeCase {
    const char* xdg_config_home;  // nullptr: unset
    const char* home;
    // Empty when neither variable gives a folder; no settings path is expected then either.
    std::optional<std::string> expected;
};

const HomeCase home_cases[] = {
    {"/srv/config", "/home/player", "/srv/config"},
    {"/srv/config", nullptr, "/srv/config"},
    {nullptr, "/home/player", "/home/player/.config"},
    {"", "/home/player", "/home/player/.config"},
    {"config", "/home/player", "/home/player/.config"},  // relative: ignored, as the rule says
    {"./config", "/home/player", "/home/player/.config"},
    {"~/config", "/home/player", "/home/player/.config"},  // no shell expands it
    {"config", nullptr, std::nullopt},
    {nullptr, "", std::nullopt},
    {nullptr, nullptr, std::nullopt},
};

TEST(ConfigHome, IsAnAbsoluteXdgConfigHomeElseTheHomesConfigFolder) {
    for (const auto& c : home_cases) {
        SCOPED_TRACE(std::string("XDG_CONFIG_HOME ") + (c.xdg_config_home ? c.xdg_config_home : "unset") +
                     ", HOME " + (c.home ? c.home : "unset"));
        // Named, so that the values last until the end of this turn; an unnamed temporary would
        // restore the old ones at once.
        const Variable config("XDG_CONFIG_HOME", c.xdg_config_home);
        const Variable home("HOME", c.home);
        EXPECT_EQ(config_home(), c.expected);
        EXPECT_EQ(settings_path(),
                  c.expected ? std::optional(*c.expected + "/quorbinex/settings.json") : std::nullopt);
    }
}

}  // namespace
}  // namespace window
