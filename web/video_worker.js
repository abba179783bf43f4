// Save video's worker: the replay played by a second instance of the game (quorbinex_video.js,
// video_main.cpp), each frame and the sound coded by the browser's WebCodecs as they come and
// put into a file by the muxer (mediabunny.js, from npm). The live game in the page goes on
// untouched. It answers the page's { replay } with { stored } (the file it writes in the site's storage),
// { progress }, then { done }, { empty }, { unsupported } or { failed }.

import {
  BufferTarget, EncodedAudioPacketSource, EncodedPacket, EncodedVideoPacketSource, Mp4OutputFormat, Output,
  StreamTarget, WebMOutputFormat,
} from './mediabunny.js';
import quorbinexVideo from './quorbinex_video.js';

// WebM first, free of royalties and coded by every Chromium; MP4 where a browser codes only
// H.264 and AAC.
const formats = [
  { extension: 'webm', type: 'video/webm', Format: WebMOutputFormat, video: ['vp9', 'vp09.00.41.08'], audio: ['opus', 'opus'] },
  { extension: 'mp4', type: 'video/mp4', Format: Mp4OutputFormat, video: ['avc', 'avc1.640033'], audio: ['aac', 'mp4a.40.2'] },
];
const sampleRate = 48000;
// The period of a frame, in the microseconds of WebCodecs' timestamps.
const periodUs = 10000;
// A key frame every five seconds, for players to seek.
const keyFrameEvery = 500;
// Frames coded ahead of the encoder at most: enough to keep it busy, few enough to hold little.
const queued = 8;

function videoConfig(format, width, height) {
  return { codec: format.video[1], width, height, framerate: 1e6 / periodUs, bitrate: 4e6, latencyMode: 'quality' };
}

function audioConfig(format) {
  return { codec: format.audio[1], sampleRate, numberOfChannels: 1, bitrate: 96000 };
}

async function supported(config, Encoder) {
  try {
    return (await Encoder.isConfigSupported(config)).supported === true;
  } catch {
    return false;
  }
}

async function chosenFormat(width, height) {
  for (const format of formats) {
    if (await supported(videoConfig(format, width, height), VideoEncoder)
        && await supported(audioConfig(format), AudioEncoder)) return format;
  }
  return null;
}

// Where the file goes while it is made: a file of the site's private storage, so that an hour's
// video (some 400 MB) is not held in memory; memory where the browser keeps no such storage. A
// file left there by a video of before, long downloaded, or by one cancelled, goes first.
const storedPrefix = 'quorbinex-video-';
const storedForMs = 10 * 60 * 1000;

async function fileTarget() {
  let folder;
  try {
    folder = await navigator.storage.getDirectory();
  } catch {
    return { target: new BufferTarget(), file: (output) => output.target.buffer };
  }
  for await (const name of folder.keys()) {
    const madeAt = Number(name.slice(storedPrefix.length));
    if (name.startsWith(storedPrefix) && !(Date.now() - madeAt < storedForMs)) {
      await folder.removeEntry(name).catch(() => {});
    }
  }
  const name = `${storedPrefix}${Date.now()}`;
  const handle = await folder.getFileHandle(name, { create: true });
  // Written to a file of its own beside, which replaces this one only when it is closed, whole.
  const writable = await handle.createWritable();
  postMessage({ stored: name });
  return { target: new StreamTarget(writable, { chunked: true, chunkSize: 4 * 1024 * 1024 }), file: () => handle.getFile() };
}

// The muxer takes each track's packets in order; it may hold one track back until the other
// catches up, which the encoders' queues do not wait for.
function track(source) {
  let chain = Promise.resolve();
  return {
    add(chunk, meta) {
      const packet = EncodedPacket.fromEncodedChunk(chunk);
      chain = chain.then(() => source.add(packet, meta));
    },
    done: () => chain,
  };
}

async function make(replay) {
  let failure = null;
  // The run waiting for room in the encoder, which an error wakes too.
  let waiting = null;
  const failed = (error) => {
    failure ??= error;
    waiting?.();
  };
  const left = new Error('the run has ended');
  let module = null;
  let frameEncoder = null;
  let soundEncoder = null;
  let still = null;
  let soundSamples = 0;
  let lengthMs = 0;
  let endMs = 0;
  let frameCount = 0;
  let toldAt = 0;
  const started = performance.now();

  const hooks = {
    left,
    length(ms) { lengthMs = ms; },
    frame(index, planes, changed) {
      if (changed || !still) {
        still?.close();
        const size = module._video_width() * module._video_height() * 3 / 2;
        still = new VideoFrame(module.HEAPU8.subarray(planes, planes + size), {
          format: 'I420', codedWidth: module._video_width(), codedHeight: module._video_height(), timestamp: 0,
          colorSpace: { primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: false },
        });
      }
      const frame = new VideoFrame(still, { timestamp: index * periodUs, duration: periodUs });
      frameEncoder.encode(frame, { keyFrame: index % keyFrameEvery === 0 });
      frame.close();
      const now = performance.now();
      if (now - toldAt > 100) {
        toldAt = now;
        postMessage({ progress: lengthMs > 0 ? Math.min(1, ((index + 1) * periodUs) / 1000 / lengthMs) : 0 });
      }
      return frameEncoder.encodeQueueSize > queued || failure !== null;
    },
    room() {
      if (failure) throw failure;
      return new Promise((resolve) => {
        waiting = resolve;
        frameEncoder.addEventListener('dequeue', resolve, { once: true });
      });
    },
    sound(pointer, count) {
      const data = new AudioData({
        format: 's16', sampleRate, numberOfFrames: count, numberOfChannels: 1,
        timestamp: Math.round((soundSamples * 1e6) / sampleRate),
        data: module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count),
      });
      soundSamples += count;
      soundEncoder.encode(data);
      data.close();
    },
    ended(frames, ms) {
      frameCount = frames;
      endMs = ms;
    },
    refused(why) { failed(new Error(why)); },
  };

  module = await quorbinexVideo({ video: hooks });
  const width = module._video_width();
  const height = module._video_height();
  const format = typeof VideoEncoder === 'function' && typeof AudioEncoder === 'function'
    ? await chosenFormat(width, height) : null;
  if (!format) return { unsupported: true };

  const written = await fileTarget();
  const output = new Output({ format: new format.Format(), target: written.target });
  const pictures = new EncodedVideoPacketSource(format.video[0]);
  const sound = new EncodedAudioPacketSource(format.audio[0]);
  output.addVideoTrack(pictures, { frameRate: 1e6 / periodUs });
  output.addAudioTrack(sound);
  await output.start();
  const pictureTrack = track(pictures);
  const soundTrack = track(sound);
  frameEncoder = new VideoEncoder({ output: (chunk, meta) => pictureTrack.add(chunk, meta), error: failed });
  frameEncoder.configure(videoConfig(format, width, height));
  soundEncoder = new AudioEncoder({ output: (chunk, meta) => soundTrack.add(chunk, meta), error: failed });
  soundEncoder.configure(audioConfig(format));

  const pointer = module._video_replay(replay.length);
  module.HEAPU8.set(replay, pointer);
  try {
    await module.ccall('video_run', null, ['number'], [sampleRate], { async: true });
  } catch (error) {
    if (error !== left) throw error;
  }
  if (failure) throw failure;
  // A game begun a moment ago: its replay has come to no moment yet.
  if (frameCount === 0) return { empty: true };
  still?.close();
  await Promise.all([frameEncoder.flush(), soundEncoder.flush()]);
  await Promise.all([pictureTrack.done(), soundTrack.done()]);
  if (failure) throw failure;
  await output.finalize();
  const file = await written.file(output);
  return {
    done: { file, type: format.type, extension: format.extension, videoMs: endMs, seconds: (performance.now() - started) / 1000 },
    transfer: file instanceof ArrayBuffer ? [file] : [],
  };
}

onmessage = ({ data }) => {
  make(data.replay).then(
    (result) => postMessage(result, result.transfer ?? []),
    (error) => postMessage({ failed: String(error?.message ?? error) }));
};
