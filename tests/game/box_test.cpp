// The key handler on its own: one code waiting, the box at a chosen height.
#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "sim/headless_host.h"

namespace game_test {
namespace {

struct Key {
    int top;
    int code;
    int top_after;
    bool left;
};

class KeyHandler : public ::testing::TestWithParam<Key> {
protected:
    void SetUp() override {
        platform::attach(host);
        int driver = 0, mode = 0;
        platform::initgraph(&driver, &mode, "");
        game::reset_state();
        game::midx = 319;
        game::midy = 239;
    }
    sim::HeadlessHost host{sim::HostSettings{}};
};

TEST_P(KeyHandler, MovesTheBoxWithinItsLimitsOrLeaves) {
    game::by = static_cast<std::int16_t>(GetParam().top);
    platform::machine().keys.push(platform::plain_key(static_cast<std::uint8_t>(GetParam().code)));
    EXPECT_EQ(game::box(), GetParam().left);
    EXPECT_EQ(game::by, GetParam().top_after);
    EXPECT_TRUE(platform::machine().keys.empty());
}

// Up is refused only below 5 and Down only above getmaxy() - 65 (414), both before the step.
INSTANTIATE_TEST_SUITE_P(Codes, KeyHandler,
                         ::testing::Values(Key{409, 72, 397, false}, Key{409, 80, 421, false},
                                           Key{4, 72, 4, false}, Key{5, 72, -7, false}, Key{1, 72, 1, false},
                                           Key{414, 80, 426, false}, Key{415, 80, 415, false},
                                           Key{421, 80, 421, false}, Key{409, 'H', 397, false},
                                           Key{409, 'P', 421, false}, Key{409, 'h', 409, false},
                                           Key{409, 0, 409, false}, Key{409, 'D', 409, false},
                                           Key{409, 27, 409, true}));

TEST_F(KeyHandler, DTogglesTheOverlayFlag) {
    platform::machine().keys.push(platform::plain_key('d'));
    platform::machine().keys.push(platform::plain_key('d'));
    game::box();
    EXPECT_EQ(game::d, 1);
    game::box();
    EXPECT_EQ(game::d, 0);
}

TEST_F(KeyHandler, PauseTakesOneMoreCodeAndLeavesTheRestWaiting) {
    game::by = 409;
    for (const std::uint8_t code : {std::uint8_t{112}, std::uint8_t{0}, std::uint8_t{80}})
        platform::machine().keys.push(platform::plain_key(code));
    EXPECT_FALSE(game::box());
    EXPECT_EQ(platform::machine().keys.size(), 1u);  // the arrow's 80 waits for the next frame
    EXPECT_EQ(game::by, 409);
    EXPECT_EQ(game::i, 320);  // the burst's counter ran up to midx
}

}  // namespace
}  // namespace game_test
