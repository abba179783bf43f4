#include "platform/hosting/sound/speaker_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// A sound device that asks for `buffer` samples at a time, starting at host time `start_us`,
// and keeps all it was given.
struct Device {
    Device(int rate, std::size_t buffer_samples, std::int64_t start_us)
        : stream(rate, start_us), buffer(buffer_samples) {}

    void request(std::int64_t host_us) {
        std::vector<std::int16_t> samples(buffer);
        stream.render(samples, host_us);
        heard.insert(heard.end(), samples.begin(), samples.end());
    }

    SpeakerStream stream;
    std::size_t buffer;
    std::vector<std::int16_t> heard;
};

// The host time at which a device that asked first at `start_us` asks for its buffer `index`,
// at the pace it plays them.
std::int64_t request_time(const Device& device, std::int64_t start_us, std::int64_t index) {
    return start_us +
           index * static_cast<std::int64_t>(device.buffer) * 1'000'000 / device.stream.sample_rate();
}

std::size_t samples_in_us(int rate, std::int64_t us) {
    return static_cast<std::size_t>(Synth(rate).samples_before(us));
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

std::size_t sounding_length(const std::vector<std::int16_t>& samples) {
    return last_sounding(samples) + 1 - first_sounding(samples);
}

TEST(SpeakerStream, ToneLandsInTheNextBufferAsFarInAsItCameAfterTheRequest) {
    struct Case {
        int rate;
        std::size_t buffer;
        std::int64_t after_request_us;
        std::size_t into_next_buffer;  // the first sample of the next buffer that sounds
    };
    for (const Case c : {
             Case{44100, 441, 0, 0},
             Case{44100, 441, 2'500, 111},  // 110.25 samples: the tone starts on the one after
             Case{48000, 1024, 0, 0},
             Case{48000, 1024, 5'000, 240},
             Case{48000, 1024, 15'000, 720},
         }) {
        Device device(c.rate, c.buffer, 1'000'000);
        device.request(1'000'000);
        device.stream.set_tone(1'000'000 + c.after_request_us, 500);
        device.request(request_time(device, 1'000'000, 1));
        EXPECT_EQ(first_sounding(device.heard), c.buffer + c.into_next_buffer)
            << c.after_request_us << " us after the request at " << c.rate << " Hz";
    }
}

TEST(SpeakerStream, AChangeAtTheRequestLandsOnTheFirstSampleNotYetRendered) {
    // Placed in whole microseconds, a change may not be rounded up past a partly rendered one:
    // one sample at 44.1 kHz is 22.68 us, and 23 us would put the tone on the second sample.
    struct Case {
        int rate;
        std::size_t rendered;
    };
    for (const Case c : {Case{44100, 1}, Case{44100, 3}, Case{44100, 441}, Case{44100, 1000}, Case{48000, 1},
                         Case{48000, 1024}, Case{22050, 7}}) {
        Device device(c.rate, c.rendered, 0);
        device.request(0);
        device.stream.set_tone(0, 500);
        device.request(request_time(device, 0, 1));
        EXPECT_EQ(first_sounding(device.heard), c.rendered)
            << c.rendered << " samples at " << c.rate << " Hz";
    }
}

TEST(SpeakerStream, ToneKeepsItsLengthWhileTheDeviceAsksAtItsPace) {
    // A tone started just after one request and stopped 100 ms later, after the device has
    // asked for several more buffers.
    struct Case {
        int rate;
        std::size_t buffer;
        std::int64_t start_after_us;
    };
    for (const Case c : {Case{44100, 441, 1'000}, Case{48000, 1024, 2'000}, Case{48000, 256, 700}}) {
        Device device(c.rate, c.buffer, 50'000);
        const std::int64_t start_us = 50'000 + c.start_after_us;
        const std::int64_t stop_us = start_us + 100'000;
        // Each change is made when its time comes, between the requests around it.
        for (std::int64_t index = 0, at = 50'000; at < stop_us + 100'000;
             at = request_time(device, 50'000, ++index)) {
            const std::int64_t before = request_time(device, 50'000, index - 1);
            if (index > 0 && before <= start_us && start_us < at) device.stream.set_tone(start_us, 600);
            if (index > 0 && before <= stop_us && stop_us < at) device.stream.set_tone(stop_us, 0);
            device.request(at);
        }
        EXPECT_EQ(sounding_length(device.heard), samples_in_us(c.rate, 100'000)) << c.rate << " Hz";
    }
}

TEST(SpeakerStream, ToneKeepsItsLengthWhenItEndsBeforeTheDeviceAsksAgain) {
    Device device(48000, 1024, 0);
    device.request(0);
    device.stream.set_tone(2'000, 600);
    device.stream.set_tone(102'000, 0);  // 100 ms, spanning several buffers
    for (std::int64_t index = 1; index < 8; ++index) device.request(request_time(device, 0, index));
    EXPECT_EQ(sounding_length(device.heard), samples_in_us(48000, 100'000));
}

TEST(SpeakerStream, ChangesNeverGoIntoWhatIsRendered) {
    // The host's clock reads earlier than the device's last request: across threads, or when the
    // device asked late (a busy page). The tone starts at the head of the next buffer, not in the
    // one already played, and the silence after it still comes later.
    struct Case {
        int rate;
        std::size_t buffer;
        std::int64_t last_request_us;
        std::int64_t change_us;
    };
    for (const Case c : {Case{44100, 441, 50'000, 49'000}, Case{48000, 1024, 60'000, 59'000}}) {
        Device device(c.rate, c.buffer, 0);
        device.request(0);
        device.request(c.last_request_us);
        device.stream.set_tone(c.change_us, 500);
        device.stream.set_tone(c.change_us, 0);
        for (std::int64_t later_us = 10'000; later_us <= 40'000; later_us += 10'000) {
            device.request(c.last_request_us + later_us);
        }
        EXPECT_EQ(first_sounding(device.heard), 2 * c.buffer) << c.rate << " Hz";
        EXPECT_NEAR(static_cast<double>(sounding_length(device.heard)),
                    static_cast<double>(samples_in_us(c.rate, Synth::shortest_tone_us)), 1.0)
            << "a tone silenced at once still sounds its shortest length";
    }
}

TEST(SpeakerStream, ChangesNeverGoBeforeTheChangeBefore) {
    // The device asks late. A change made 15 ms after its request of the first 10 ms goes at
    // 25 ms into the stream; the device then asks for the next 10 ms, and a change right after
    // that would go at 20.1 ms, before the first. It goes where the first went, and replaces it.
    Device device(44100, 441, 50'000);
    device.request(50'000);
    device.stream.set_tone(65'000, 500);
    device.request(66'000);
    device.stream.set_tone(66'100, 1000);
    device.request(76'000);
    device.request(86'000);

    Synth expected(44100);
    expected.set_tone(25'000, 1000);
    std::vector<std::int16_t> samples(device.heard.size());
    expected.render(samples);
    EXPECT_EQ(device.heard, samples);
}

TEST(SpeakerStream, ToneThatStartedBeforeTheDeviceIsHeardFromItsStart) {
    Device device(48000, 1024, 500'000);
    device.stream.set_tone(500'000, 100);
    device.request(500'000);
    EXPECT_EQ(first_sounding(device.heard), 0u);
    EXPECT_EQ(last_sounding(device.heard), device.heard.size() - 1);
}

TEST(SpeakerStream, AfterStandingStillTheNextToneLandsAtTheHeadOfTheNextBuffer) {
    Device device(48000, 1024, 0);
    device.request(0);
    // Suspended for ten seconds of silence, then woken by a tone.
    device.stream.restart(10'000'000);
    device.stream.set_tone(10'000'000, 500);
    device.request(10'010'000);
    EXPECT_EQ(first_sounding(device.heard), device.buffer);
}

}  // namespace
}  // namespace platform
