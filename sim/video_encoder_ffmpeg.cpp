// The video through FFmpeg's libraries, with only the calls that FFmpeg 5.1 (Debian 12) and
// 7.1 (Debian 13) both have.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/hosting/sound/synth.h"
#include "sim/error.h"
#include "sim/video_encoder.h"

namespace sim {

namespace {

using platform::screen_height;
using platform::screen_width;

// FFmpeg 7 hands the bytes to write as const.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WrittenBytes = const std::uint8_t*;
#else
using WrittenBytes = std::uint8_t*;
#endif

std::string reason_of(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// A failure of the libraries themselves (out of memory, say): an internal error.
void check(int code, const char* what) {
    if (code < 0) throw std::runtime_error(std::string(what) + ": " + reason_of(code));
}

template <typename T>
T* made(T* thing, const char* what) {
    if (!thing) throw std::runtime_error(std::string("cannot make ") + what);
    return thing;
}

// The libraries' writes and seeks, onto the output: a stream is written straight on, a file
// rewritten where the container goes back to fill in its sizes.
class OutputBytes {
public:
    explicit OutputBytes(platform::Output& out) : out_(out) {}

    bool seekable() const { return out_.seekable(); }

    // The output's own error is kept, to be thrown once the library has returned.
    int write(const std::uint8_t* bytes, int size) noexcept {
        try {
            std::string_view view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
            if (position_ > end_) {
                out_.write(std::string(static_cast<std::size_t>(position_ - end_), '\0'));
                end_ = position_;
            }
            if (position_ < end_) {
                const auto over =
                    std::min<std::size_t>(view.size(), static_cast<std::size_t>(end_ - position_));
                out_.write_at(static_cast<std::uint64_t>(position_), view.substr(0, over));
                view.remove_prefix(over);
                position_ += static_cast<std::int64_t>(over);
            }
            if (view.empty()) return size;
            out_.write(view);
            position_ += static_cast<std::int64_t>(view.size());
            end_ = position_;
            return size;
        } catch (...) {
            failure_ = std::current_exception();
            return AVERROR(EIO);
        }
    }

    std::int64_t seek(std::int64_t offset, int whence) noexcept {
        if (whence & AVSEEK_SIZE) return end_;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                position_ = offset;
                break;
            case SEEK_CUR:
                position_ += offset;
                break;
            case SEEK_END:
                position_ = end_ + offset;
                break;
            default:
                return AVERROR(EINVAL);
        }
        return position_;
    }

    // After a call into the libraries: the output's error, where writing it failed.
    void rethrow() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    platform::Output& out_;
    std::int64_t position_ = 0;
    std::int64_t end_ = 0;
    std::exception_ptr failure_;
};

int write_bytes(void* opaque, WrittenBytes bytes, int size) {
    return static_cast<OutputBytes*>(opaque)->write(bytes, size);
}

std::int64_t seek_bytes(void* opaque, std::int64_t offset, int whence) {
    return static_cast<OutputBytes*>(opaque)->seek(offset, whence);
}

const AVCodec* encoder_named(std::string_view name) {
    return avcodec_find_encoder_by_name(std::string(name).c_str());
}

bool has_encoders(const VideoFormat& format) {
    return encoder_named(format.video_encoder) &&
           (format.audio_encoder.empty() || encoder_named(format.audio_encoder));
}

// A format whose encoders are missing is refused at once, with one the libraries can write.
void refuse_without_encoders(const VideoFormat& format) {
    if (has_encoders(format)) return;
    const std::string_view missing =
        encoder_named(format.video_encoder) ? format.audio_name : format.video_name;
    std::string message = "--video: the FFmpeg at hand has no " + std::string(missing) + " encoder for " +
                          std::string(format.extension);
    for (const VideoFormat& other : video_formats()) {
        if (&other != &format && has_encoders(other))
            throw Error(message + ": write " + std::string(other.extension) + " instead");
    }
    throw Error(message + ", nor one for any other format");
}

struct ContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
// The container and the output it was given, which the libraries leave to their caller to free.
struct ContainerFree {
    void operator()(AVFormatContext* container) const {
        if (container->pb) {
            av_freep(&container->pb->buffer);
            avio_context_free(&container->pb);
        }
        avformat_free_context(container);
    }
};
struct ResamplerFree {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using Container = std::unique_ptr<AVFormatContext, ContainerFree>;
using Context = std::unique_ptr<AVCodecContext, ContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFree>;

void set_option(void* object, const char* name, const char* value) {
    check(av_opt_set(object, name, value, 0), name);
}

// The sixteen colours in the encoder's own form, worked out once by swscale: a frame is then
// only a lookup for each pixel.
struct PlanarColours {
    std::array<std::array<std::uint8_t, 16>, 3> planes{};  // Y, U, V
};

PlanarColours yuv_of_standard_colours() {
    // Each colour a block of 2 by 2, so that its chroma, taken at half the resolution, is its own.
    constexpr int width = 2 * 16, height = 2;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = platform::standard_colours[static_cast<std::size_t>(x / 2)];
            std::uint8_t* pixel = &rgb[static_cast<std::size_t>((y * width + x) * 4)];
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0;
        }
    }
    SwsContext* scaler = made(sws_getContext(width, height, AV_PIX_FMT_RGB0, width, height,
                                             AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr),
                              "a colour converter");
    // BT.709, the coding players assume for pictures as large as these, in its limited range.
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    std::array<std::uint8_t, width * height> luma{};
    std::array<std::uint8_t, width / 2> u{}, v{};
    const std::uint8_t* source[] = {rgb.data()};
    const int source_stride[] = {width * 4};
    std::uint8_t* target[] = {luma.data(), u.data(), v.data()};
    const int target_stride[] = {width, width / 2, width / 2};
    sws_scale(scaler, source, source_stride, 0, height, target, target_stride);
    sws_freeContext(scaler);
    PlanarColours colours;
    for (std::size_t c = 0; c < 16; ++c) {
        colours.planes[0][c] = luma[2 * c];
        colours.planes[1][c] = u[c];
        colours.planes[2][c] = v[c];
    }
    return colours;
}

class FfmpegEncoder final : public VideoEncoder {
public:
    FfmpegEncoder(platform::Output& out, const VideoFormat& format, int scale)
        : format_(format), bytes_(out), scale_(scale) {
        refuse_without_encoders(format);
        // What goes wrong is told once, by the simulator; the libraries' notes are for their own tools.
        av_log_set_level(AV_LOG_QUIET);
        AVFormatContext* container = nullptr;
        check(avformat_alloc_output_context2(&container, nullptr, std::string(format.muxer).c_str(), nullptr),
              "making the container");
        container_.reset(container);
        constexpr int buffer_size = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(made(av_malloc(buffer_size), "a buffer"));
        container_->pb = avio_alloc_context(buffer, buffer_size, 1, &bytes_, nullptr, write_bytes,
                                            bytes_.seekable() ? seek_bytes : nullptr);
        if (!container_->pb) {
            av_free(buffer);
            throw std::runtime_error("cannot make the container's output");
        }
        container_->pb->seekable = bytes_.seekable() ? AVIO_SEEKABLE_NORMAL : 0;
        container_->flags |= AVFMT_FLAG_CUSTOM_IO;
        open_video();
        if (!format.audio_encoder.empty()) open_audio();
        AVDictionary* options = nullptr;
        // An MP4 keeps its index at the end; streamed, it comes in fragments players play as they come.
        if (format.muxer == "mp4" && !bytes_.seekable())
            av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
        const int written = avformat_write_header(container_.get(), &options);
        av_dict_free(&options);
        bytes_.rethrow();
        check(written, "writing the container's header");
        packet_.reset(made(av_packet_alloc(), "a packet"));
    }

    void frame(std::int64_t index, const platform::Picture& picture, bool changed) override {
        // An intra-only coding pays for every frame in full: a repeated one is left out, and the
        // one before it lasts longer. The others code a repeat as next to nothing.
        if (!changed && repeats_are_left_out()) return;
        send_pending(index);
        if (changed || !picture_) convert(picture);
        pending_index_ = index;
    }

    void sound(std::span<const std::int16_t> samples) override {
        if (!audio_) return;
        const std::uint8_t* in[] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
        resample(in, static_cast<int>(samples.size()));
    }

    void finish(std::int64_t frames) override {
        // The last frame is coded even where it repeats, so that a stream, which has no place
        // for a duration, ends where the video does.
        if (pending_index_ >= 0 && pending_index_ < frames - 1) {
            send_pending(frames - 1);
            pending_index_ = frames - 1;
        }
        send_pending(frames);
        send_video(nullptr);
        if (audio_) {
            resample(nullptr, 0);
            if (audio_filled_ > 0) send_audio_frame();
            send_audio(nullptr);
        }
        const int ended = av_write_trailer(container_.get());
        bytes_.rethrow();
        check(ended, "writing the container's end");
        avio_flush(container_->pb);
        bytes_.rethrow();
    }

private:
    bool repeats_are_left_out() const { return format_.video_encoder == "ffv1"; }

    void open_video() {
        const AVCodec* codec = encoder_named(format_.video_encoder);
        video_.reset(made(avcodec_alloc_context3(codec), "a video encoder"));
        AVCodecContext& c = *video_;
        c.width = screen_width * scale_;
        c.height = screen_height * scale_;
        c.time_base = {1, format_.frames_per_second};
        c.framerate = {format_.frames_per_second, 1};
        c.sample_aspect_ratio = {1, 1};
        c.thread_count = 0;  // as many as the machine has
        const std::string_view name = format_.video_encoder;
        if (name == "gif") {
            c.pix_fmt = AV_PIX_FMT_PAL8;
        } else if (name == "ffv1") {
            c.pix_fmt = AV_PIX_FMT_BGR0;
            c.level = 3;  // slices, coded on every core at once
            c.gop_size = format_.frames_per_second;
            c.thread_type = FF_THREAD_SLICE;
            c.slices = 16;
            set_option(c.priv_data, "slicecrc", "1");
        } else {
            c.pix_fmt = AV_PIX_FMT_YUV420P;
            c.color_range = AVCOL_RANGE_MPEG;
            c.colorspace = AVCOL_SPC_BT709;
            c.color_primaries = AVCOL_PRI_BT709;
            c.color_trc = AVCOL_TRC_BT709;
            c.gop_size = 2 * format_.frames_per_second;
            if (name == "libx264") {
                // The fastest: in play every frame changes, at twice the size; at the same
                // quality it takes half superfast's processor time for a fifth more bytes, and
                // leaves the pixels' edges sharp, unsmoothed by the deblocking filter.
                set_option(c.priv_data, "preset", "ultrafast");
                set_option(c.priv_data, "crf", "20");
            } else {
                // VP9's real-time settings, which still code flat pictures well.
                set_option(c.priv_data, "deadline", "realtime");
                set_option(c.priv_data, "cpu-used", "8");
                set_option(c.priv_data, "row-mt", "1");
                set_option(c.priv_data, "crf", "30");
                c.bit_rate = 0;
            }
            colours_ = yuv_of_standard_colours();
        }
        if (container_->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(&c, codec, nullptr), "opening the video encoder");
        video_stream_ = made(avformat_new_stream(container_.get(), nullptr), "a video stream");
        check(avcodec_parameters_from_context(video_stream_->codecpar, &c), "the video stream");
        video_stream_->time_base = c.time_base;
        video_stream_->avg_frame_rate = c.framerate;
    }

    void open_audio() {
        const AVCodec* codec = encoder_named(format_.audio_encoder);
        audio_.reset(made(avcodec_alloc_context3(codec), "a sound encoder"));
        AVCodecContext& c = *audio_;
        const std::string_view name = format_.audio_encoder;
        constexpr int rate = platform::Synth::default_sample_rate;
        c.sample_rate = name == "libopus" ? 48000 : rate;  // Opus codes 48 kHz only
        c.sample_fmt = name == "aac" ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        check(av_channel_layout_copy(&c.ch_layout, &mono), "the sound's channels");
        if (name != "flac") c.bit_rate = 96'000;
        c.time_base = {1, c.sample_rate};
        if (container_->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(&c, codec, nullptr), "opening the sound encoder");
        audio_stream_ = made(avformat_new_stream(container_.get(), nullptr), "a sound stream");
        check(avcodec_parameters_from_context(audio_stream_->codecpar, &c), "the sound stream");
        audio_stream_->time_base = c.time_base;
        SwrContext* resampler = nullptr;
        check(swr_alloc_set_opts2(&resampler, &mono, c.sample_fmt, c.sample_rate, &mono, AV_SAMPLE_FMT_S16,
                                  rate, 0, nullptr),
              "making the resampler");
        resampler_.reset(resampler);
        check(swr_init(resampler), "the resampler");
        audio_frame_.reset(made(av_frame_alloc(), "a sound frame"));
        AVFrame& f = *audio_frame_;
        f.format = c.sample_fmt;
        f.sample_rate = c.sample_rate;
        check(av_channel_layout_copy(&f.ch_layout, &mono), "the sound's channels");
        // Encoders that take any length of frame get a fixed one of a tenth of a second or so.
        f.nb_samples = c.frame_size > 0 ? c.frame_size : 4096;
        check(av_frame_get_buffer(&f, 0), "a sound frame's buffer");
    }

    // The picture into the frame to send, each pixel `scale_` by `scale_`.
    void convert(const platform::Picture& picture) {
        if (!picture_) picture_.reset(made(av_frame_alloc(), "a video frame"));
        // Every byte is written again: a frame the encoder still holds is left to it, not copied.
        if (!picture_->buf[0] || !av_frame_is_writable(picture_.get())) {
            av_frame_unref(picture_.get());
            picture_->format = video_->pix_fmt;
            picture_->width = video_->width;
            picture_->height = video_->height;
            check(av_frame_get_buffer(picture_.get(), 0), "a video frame's buffer");
        }
        AVFrame& f = *picture_;
        const auto through_palette = [&picture](const auto& table) {
            std::array<std::remove_cvref_t<decltype(table[0])>, 16> by_index{};
            for (std::size_t e = 0; e < 16; ++e) by_index[e] = table[picture.palette[e]];
            return by_index;
        };
        if (video_->pix_fmt == AV_PIX_FMT_PAL8) {
            fill_plane(f.data[0], f.linesize[0], picture, through_palette(identity_), scale_, scale_);
            auto* palette = reinterpret_cast<std::uint32_t*>(f.data[1]);
            for (std::size_t e = 0; e < 256; ++e)
                palette[e] =
                    e < 16 ? 0xFF000000u | platform::standard_colours[picture.palette[e]] : 0xFF000000u;
        } else if (video_->pix_fmt == AV_PIX_FMT_BGR0) {
            // BGR0 in memory is 0x00RRGGBB as a little-endian word.
            fill_plane(f.data[0], f.linesize[0], picture, through_palette(platform::standard_colours), scale_,
                       scale_);
        } else {
            fill_plane(f.data[0], f.linesize[0], picture, through_palette(colours_.planes[0]), scale_,
                       scale_);
            // Chroma at half the resolution: at an even scale each of its samples lies within one
            // pixel of the picture; at an odd one, half of them take the pixel to their left.
            for (int plane = 1; plane < 3; ++plane) {
                const auto by_index = through_palette(colours_.planes[static_cast<std::size_t>(plane)]);
                if (scale_ % 2 == 0) {
                    fill_plane(f.data[plane], f.linesize[plane], picture, by_index, scale_ / 2, scale_ / 2);
                    continue;
                }
                for (int y = 0; y < f.height / 2; ++y) {
                    const auto row = picture.row(2 * y / scale_);
                    std::uint8_t* out = f.data[plane] + y * f.linesize[plane];
                    for (int x = 0; x < f.width / 2; ++x)
                        out[x] = by_index[row[static_cast<std::size_t>(2 * x / scale_)]];
                }
            }
        }
    }

    // A plane of `Sample`s: each pixel of the picture through `by_index`, `across` times along
    // its row and `down` rows.
    template <typename Sample>
    static void fill_plane(std::uint8_t* data, int linesize, const platform::Picture& picture,
                           const std::array<Sample, 16> by_index, int across, int down) {
        const std::size_t row_bytes = sizeof(Sample) * screen_width * static_cast<std::size_t>(across);
        for (int y = 0; y < screen_height; ++y) {
            const std::uint8_t* in = picture.row(y).data();
            auto* const first = reinterpret_cast<Sample*>(data + y * down * linesize);
            Sample* out = first;
            if (across == 1) {
                for (int x = 0; x < screen_width; ++x) out[x] = by_index[in[x]];
            } else if (across == 2) {
                for (int x = 0; x < screen_width; ++x) out[2 * x] = out[2 * x + 1] = by_index[in[x]];
            } else {
                for (int x = 0; x < screen_width; ++x)
                    for (int i = 0; i < across; ++i) *out++ = by_index[in[x]];
            }
            for (int copy = 1; copy < down; ++copy)
                std::memcpy(data + (y * down + copy) * linesize, first, row_bytes);
        }
    }

    // The frame held back goes out, lasting until `until_index`.
    void send_pending(std::int64_t until_index) {
        if (pending_index_ < 0) return;
        picture_->pts = pending_index_;
        durations_[pending_index_] = until_index - pending_index_;
        send_video(picture_.get());
        pending_index_ = -1;
    }

    void send_video(const AVFrame* frame) {
        check(avcodec_send_frame(video_.get(), frame), "coding a frame");
        receive(*video_, video_stream_, true);
    }

    void send_audio(const AVFrame* frame) {
        check(avcodec_send_frame(audio_.get(), frame), "coding the sound");
        receive(*audio_, audio_stream_, false);
    }

    void receive(AVCodecContext& context, AVStream* stream, bool video) {
        for (;;) {
            const int got = avcodec_receive_packet(&context, packet_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            check(got, "coding");
            if (video) {
                const auto duration = durations_.find(packet_->pts);
                if (duration != durations_.end()) {
                    packet_->duration = duration->second;
                    durations_.erase(duration);
                }
            }
            av_packet_rescale_ts(packet_.get(), context.time_base, stream->time_base);
            packet_->stream_index = stream->index;
            const int written = av_interleaved_write_frame(container_.get(), packet_.get());
            bytes_.rethrow();
            check(written, "writing the container");
        }
    }

    // Samples into the frame being filled, sent each time it is full; no input flushes the
    // resampler.
    void resample(const std::uint8_t** in, int count) {
        AVFrame& f = *audio_frame_;
        const int bytes_per_sample = av_get_bytes_per_sample(static_cast<AVSampleFormat>(f.format));
        for (bool first = true;; first = false) {
            check(av_frame_make_writable(&f), "a sound frame's buffer");
            std::uint8_t* out[] = {f.data[0] + audio_filled_ * bytes_per_sample};
            const int room = f.nb_samples - audio_filled_;
            // After the first call the input is all taken in: what is left is the resampler's.
            const int got = swr_convert(resampler_.get(), out, room, in, first ? count : 0);
            check(got, "resampling the sound");
            audio_filled_ += got;
            if (audio_filled_ == f.nb_samples) send_audio_frame();
            if (got < room) return;
        }
    }

    void send_audio_frame() {
        AVFrame& f = *audio_frame_;
        const int full = f.nb_samples;
        f.nb_samples = audio_filled_;
        f.pts = audio_samples_sent_;
        send_audio(&f);
        audio_samples_sent_ += audio_filled_;
        f.nb_samples = full;
        audio_filled_ = 0;
    }

    const VideoFormat& format_;
    OutputBytes bytes_;
    int scale_;
    Container container_;
    Context video_;
    AVStream* video_stream_ = nullptr;
    Frame picture_;
    std::int64_t pending_index_ = -1;
    std::map<std::int64_t, std::int64_t> durations_;  // of the frames the encoder holds, by index
    PlanarColours colours_;
    static constexpr std::array<std::uint8_t, 16> identity_{0, 1, 2,  3,  4,  5,  6,  7,
                                                            8, 9, 10, 11, 12, 13, 14, 15};
    Context audio_;
    AVStream* audio_stream_ = nullptr;
    Resampler resampler_;
    Frame audio_frame_;
    int audio_filled_ = 0;
    std::int64_t audio_samples_sent_ = 0;
    Packet packet_;
};

}  // namespace

std::unique_ptr<VideoEncoder> open_video_encoder(platform::Output& out, const VideoFormat& format,
                                                 int scale) {
    return std::make_unique<FfmpegEncoder>(out, format, scale);
}

}  // namespace sim
