// The speaker on the page's side: the game renders the samples when the audio thread
// (speaker_worklet.js) asks for the next buffer, and they travel there as messages. Browsers
// start audio only from a key, a click, a tap or a pad's button; the game never waits for it.
'use strict';

globalThis.QuorbinexSpeaker = (() => {
  // Two buffers of 512 frames in flight: about 21 ms at 48 kHz, as the page had before.
  const bufferFrames = 512;
  const buffersAhead = 2;
  // A silent speaker costs nothing: after a second of silence the audio is suspended until the
  // game plays the next tone.
  const silenceBeforeSuspendSeconds = 1;

  // Opens the audio; call it from the user's gesture. `onPlaying` runs once sound plays.
  function open(onPlaying) {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || !window.AudioWorkletNode) return null;
    const context = new AudioContextClass({ latencyHint: 'interactive' });
    let node = null;
    let game = null;
    let started = false;
    let asleep = false;
    let hidden = false;
    let silentFrames = 0;

    context.onstatechange = () => {
      if (context.state === 'running') onPlaying();
    };
    context.resume();

    function feed() {
      // A buffer asked for before the close, answered after it: nothing to play it on.
      if (context.state === 'closed') return;
      const buffer = new Float32Array(bufferFrames);
      const samples = game.render(bufferFrames);
      let silent = true;
      if (samples) {
        for (let k = 0; k < bufferFrames; k += 1) {
          buffer[k] = samples[k] / 32768;
          if (samples[k] !== 0) silent = false;
        }
      }
      node.port.postMessage(buffer, [buffer.buffer]);
      silentFrames = silent ? silentFrames + bufferFrames : 0;
      if (!asleep && silentFrames >= silenceBeforeSuspendSeconds * context.sampleRate) {
        asleep = true;
        context.suspend();
      }
    }

    function begin() {
      if (started || !node || !game) return;
      started = true;
      game.start(context.sampleRate);
      node.port.onmessage = feed;
      for (let k = 0; k < buffersAhead; k += 1) feed();
    }

    context.audioWorklet.addModule('speaker_worklet.js').then(() => {
      if (context.state === 'closed') return;
      node = new AudioWorkletNode(context, 'quorbinex-speaker', { numberOfInputs: 0, outputChannelCount: [1] });
      node.connect(context.destination);
      begin();
    }, (error) => {
      // Closed meanwhile: the game ended before its sound could start.
      if (context.state !== 'closed') console.error('the speaker could not start:', error);
    });

    return {
      // The game is ready to render: `target` has start(sampleRate) and render(count), which
      // gives the samples as 16-bit integers, or null before the start.
      attach(target) {
        game = target;
        begin();
      },

      // The game plays a tone: true when the audio had been suspended for silence.
      wake() {
        if (!asleep) return false;
        asleep = false;
        silentFrames = 0;
        if (!hidden) context.resume();
        return true;
      },

      // Nothing sounds from a hidden page.
      setHidden(isHidden) {
        hidden = isHidden;
        if (hidden) context.suspend();
        else if (!asleep) context.resume();
      },

      // The page plays on afterwards (Play again), so the audio thread's last requests find
      // the speaker closed.
      close() {
        if (node) {
          node.port.onmessage = null;
          node.disconnect();
        }
        context.close();
      },
    };
  }

  return { open };
})();
