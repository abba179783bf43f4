#include "web/speaker_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace web {
namespace {

constexpr int rate = 48000;
constexpr std::size_t buffer = 1024;  // the page's audio buffer: 21.3 ms at 48 kHz
constexpr std::int64_t buffer_us = 21'333;

std::size_t samples_in_us(std::int64_t us) { return static_cast<std::size_t>(us * rate / 1'000'000); }

// The stream as the page's audio callback collects it: one buffer a request, at these host times.
std::vector<std::int16_t> collect(SpeakerStream& stream, std::initializer_list<std::int64_t> requests_us) {
    std::vector<std::int16_t> all;
    for (const std::int64_t at : requests_us) {
        const auto samples = stream.render(buffer, at);
        all.insert(all.end(), samples.begin(), samples.end());
    }
    return all;
}

std::size_t first_sounding(const std::vector<std::int16_t>& samples) {
    return static_cast<std::size_t>(
        std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; }) - samples.begin());
}

std::size_t last_sounding(const std::vector<std::int16_t>& samples) {
    return samples.size() - 1 -
           static_cast<std::size_t>(
               std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; }) -
               samples.rbegin());
}

TEST(SpeakerStream, ToneLandsInTheNextBufferAsFarInAsItCameAfterTheRequest) {
    struct Case {
        std::int64_t after_request_us;
    };
    for (const Case c : {Case{0}, Case{5'000}, Case{15'000}}) {
        SpeakerStream stream(rate, 1'000'000);
        const std::int64_t request = 1'000'000;
        const auto before = collect(stream, {request});
        stream.set_tone(request + c.after_request_us, 500);
        const auto after = collect(stream, {request + buffer_us});
        EXPECT_EQ(first_sounding(before), before.size()) << "nothing sounds before the tone";
        EXPECT_NEAR(static_cast<double>(first_sounding(after)),
                    static_cast<double>(samples_in_us(c.after_request_us)), 1.0)
            << c.after_request_us << " us after the request";
    }
}

TEST(SpeakerStream, ToneKeepsItsLengthAcrossBuffers) {
    SpeakerStream stream(rate, 0);
    collect(stream, {0});
    stream.set_tone(2'000, 600);
    stream.set_tone(102'000, 0);  // 100 ms, spanning several buffers
    const auto samples = collect(stream, {21'333, 42'667, 64'000, 85'333, 106'667, 128'000, 149'333});
    const auto length = last_sounding(samples) + 1 - first_sounding(samples);
    EXPECT_NEAR(static_cast<double>(length), static_cast<double>(samples_in_us(100'000)), 2.0);
}

TEST(SpeakerStream, ChangesNeverGoIntoWhatIsRenderedNorBeforeEachOther) {
    SpeakerStream stream(rate, 0);
    collect(stream, {0});
    // The device asked late (a busy page): the tone starts at the head of the next buffer, not
    // in the one already played, and the silence after it still comes later.
    collect(stream, {60'000});
    stream.set_tone(59'000, 500);
    stream.set_tone(59'000, 0);
    const auto samples = collect(stream, {81'333, 102'667});
    EXPECT_EQ(first_sounding(samples), 0u);
    EXPECT_NEAR(static_cast<double>(last_sounding(samples) + 1), static_cast<double>(samples_in_us(20'000)),
                2.0)
        << "a tone silenced at once still sounds its shortest length";
}

TEST(SpeakerStream, ToneThatStartedBeforeTheDeviceIsHeardFromItsStart) {
    SpeakerStream stream(rate, 500'000);
    stream.set_tone(500'000, 100);
    const auto samples = collect(stream, {500'000});
    EXPECT_EQ(first_sounding(samples), 0u);
    EXPECT_EQ(last_sounding(samples), samples.size() - 1);
}

TEST(SpeakerStream, AfterStandingStillTheNextToneLandsAtTheHeadOfTheNextBuffer) {
    SpeakerStream stream(rate, 0);
    collect(stream, {0});
    // Suspended for ten seconds of silence, then woken by a tone.
    stream.restart(10'000'000);
    stream.set_tone(10'000'000, 500);
    const auto samples = collect(stream, {10'010'000});
    EXPECT_EQ(first_sounding(samples), 0u);
}

}  // namespace
}  // namespace web
