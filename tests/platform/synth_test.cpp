#include "platform/hosting/sound/synth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

constexpr int rate = Synth::default_sample_rate;

std::vector<std::int16_t> rendered(Synth& synth, std::size_t count) {
    std::vector<std::int16_t> samples(count);
    synth.render(samples);
    return samples;
}

// The samples that lie before `ms` into the stream.
std::size_t samples_in_ms(std::int64_t ms) {
    return static_cast<std::size_t>(Synth().samples_before(ms * 1000));
}

// Sign changes between neighbouring samples that both sound.
int zero_crossings(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] != 0 && samples[i - 1] != 0 && (samples[i] > 0) != (samples[i - 1] > 0)) ++crossings;
    }
    return crossings;
}

std::size_t sounding(const std::vector<std::int16_t>& samples) {
    std::size_t count = 0;
    for (const auto s : samples) count += s != 0;
    return count;
}

TEST(Synth, SilentUntilATonePlays) {
    Synth synth;
    EXPECT_EQ(sounding(rendered(synth, 4410)), 0u);
    synth.set_tone(200'000, 500);
    const auto samples = rendered(synth, samples_in_ms(300));
    EXPECT_EQ(sounding(std::vector<std::int16_t>(samples.begin(), samples.begin() + 8820 - 4410)), 0u);
    EXPECT_NE(samples[8820 - 4410], 0);
}

TEST(Synth, SquareWaveAtModerateLevelAndTheRightFrequency) {
    struct Case {
        int hz;
    };
    for (const Case c : {Case{100}, Case{500}, Case{600}, Case{1000}, Case{4000}}) {
        Synth synth;
        synth.set_tone(0, c.hz);
        const auto samples = rendered(synth, static_cast<std::size_t>(rate));  // one second
        for (const auto s : samples) ASSERT_EQ(std::abs(s), Synth::level) << c.hz << " Hz";
        EXPECT_LT(Synth::level, 32767 / 2);
        EXPECT_NEAR(zero_crossings(samples), 2 * c.hz, 2) << c.hz << " Hz";
    }
}

TEST(Synth, ATonePlaysUntilNosound) {
    Synth synth;
    synth.set_tone(0, 1000);
    synth.set_tone(100'000, 0);
    const auto samples = rendered(synth, samples_in_ms(200));
    EXPECT_EQ(sounding(samples), samples_in_ms(100));
    EXPECT_NEAR(zero_crossings(samples), 200, 2);
}

TEST(Synth, AToneSilencedWithinTwentyMillisecondsStillSoundsTwentyMilliseconds) {
    struct Case {
        std::int64_t silenced_after_us;
        int hz;
    };
    for (const Case c :
         {Case{0, 1000}, Case{1000, 1000}, Case{1000, 600}, Case{10, 500}, Case{19'999, 2000}}) {
        Synth synth;
        synth.set_tone(50'000, c.hz);
        synth.set_tone(50'000 + c.silenced_after_us, 0);
        const auto samples = rendered(synth, samples_in_ms(200));
        EXPECT_EQ(sounding(samples), samples_in_ms(20)) << c.silenced_after_us << " us, " << c.hz << " Hz";
        // 20 ms of c.hz: two sign changes a cycle, less the one the stretch may start on.
        EXPECT_NEAR(zero_crossings(samples), 2 * c.hz * 20 / 1000, 1.5) << c.hz << " Hz";
        EXPECT_NE(samples[samples_in_ms(50)], 0);
        EXPECT_EQ(samples[samples_in_ms(50) - 1], 0);
    }
}

TEST(Synth, ANewSoundWithinTheTwentyMillisecondsRetunesAtOnce) {
    Synth synth;
    synth.set_tone(0, 1000);
    synth.set_tone(1000, 0);     // held until 20 ms
    synth.set_tone(5000, 3000);  // retunes at 5 ms, and the held silence is void
    synth.set_tone(6000, 0);     // held until 25 ms
    const auto samples = rendered(synth, samples_in_ms(100));
    EXPECT_EQ(sounding(samples), samples_in_ms(25));
    const std::vector<std::int16_t> after_retune(samples.begin() + static_cast<long>(samples_in_ms(5)) + 1,
                                                 samples.begin() + static_cast<long>(samples_in_ms(25)));
    EXPECT_NEAR(zero_crossings(after_retune), 2 * 3000 * 20 / 1000, 2);
}

TEST(Synth, ALongerToneIsSilencedWhenAsked) {
    Synth synth;
    synth.set_tone(0, 500);
    synth.set_tone(30'000, 0);
    synth.set_tone(40'000, 0);  // a second nosound changes nothing
    EXPECT_EQ(sounding(rendered(synth, samples_in_ms(100))), samples_in_ms(30));
}

TEST(Synth, RetuningKeepsThePhase) {
    // Retuning to the same frequency must give the very same wave as no retune at all.
    Synth plain;
    plain.set_tone(0, 700);
    Synth retuned;
    retuned.set_tone(0, 700);
    retuned.set_tone(333, 700);
    retuned.set_tone(1250, 700);
    retuned.set_tone(7777, 700);
    const auto expected = rendered(plain, 4410);
    EXPECT_EQ(rendered(retuned, 4410), expected);
}

TEST(Synth, ANewFrequencyGoesOnFromTheWavesPhase) {
    // About a quarter of the way into a 1000 Hz cycle the tone drops to 250 Hz. Going on from
    // the phase reached, the high half ends when the rest of the half cycle has passed at
    // 250 Hz (about 53 samples in all); a new wave started afresh would stay high for 100.
    Synth synth;
    synth.set_tone(0, 1000);
    synth.set_tone(250, 250);
    const auto samples = rendered(synth, samples_in_ms(10));
    std::size_t high = 0;
    while (high < samples.size() && samples[high] > 0) ++high;
    const auto retuned_at = static_cast<double>(synth.samples_before(250));
    const double phase_then = retuned_at * 1000.0 / rate;
    EXPECT_NEAR(static_cast<double>(high), retuned_at + (0.5 - phase_then) * rate / 250.0, 1.0);
}

TEST(Synth, RenderingInPiecesGivesTheSameStream) {
    Synth whole;
    Synth pieces;
    for (Synth* synth : {&whole, &pieces}) {
        synth->set_tone(0, 440);
        synth->set_tone(12'345, 0);
        synth->set_tone(60'000, 600);
        synth->set_tone(61'000, 0);
    }
    const auto expected = rendered(whole, 5000);
    std::vector<std::int16_t> joined;
    for (const std::size_t size : {1u, 7u, 1000u, 2992u, 1000u}) {
        const auto part = rendered(pieces, size);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, expected);
}

TEST(Synth, SampleTimes) {
    Synth synth;
    EXPECT_EQ(synth.samples_before(0), 0);
    EXPECT_EQ(synth.samples_before(-5), 0);
    EXPECT_EQ(synth.samples_before(1'000'000), rate);
    EXPECT_EQ(synth.samples_before(1000), 45);  // 44.1 samples a millisecond: 0 to 44 lie before
    EXPECT_EQ(synth.samples_before(3'600'000'000'000), 3'600'000ll * rate);
}

}  // namespace
}  // namespace platform
