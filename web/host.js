// The page's side of the game: the canvas it draws on, the keys it reads, the speaker it plays.
// The game (quorbinex.js and quorbinex.wasm) calls in through Module.page while it runs, and
// back out through its exports at display frames and audio buffers, always between its steps.
'use strict';

(() => {
  const width = 640;
  const height = 480;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const notice = document.getElementById('notice');
  const endedLine = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const failedLine = document.getElementById('failed');

  let gameOver = false;

  // ---- The picture: whole multiples of the game's pixels, as large as the window allows.

  function fitToWindow() {
    const ratio = window.devicePixelRatio || 1;
    const roomHeight = window.innerHeight - statusLine.offsetHeight - 16;
    const factor = Math.max(1, Math.floor(Math.min((window.innerWidth * ratio) / width,
                                                   (roomHeight * ratio) / height)));
    canvas.style.width = `${(width * factor) / ratio}px`;
    canvas.style.height = `${(height * factor) / ratio}px`;
  }
  window.addEventListener('resize', fitToWindow);
  fitToWindow();

  // The game converts its picture when the display is about to show a frame, so a picture
  // shown many times within one frame costs one conversion; and only the areas that changed
  // since the last frame are converted and put on the canvas (all of it at first, and when the
  // palette changed).
  let paintPending = false;
  let image = null;
  let painted = false;

  function canvasImage() {
    const pixels = Module._web_canvas_pixels();
    if (!image || image.data.byteOffset !== pixels || image.data.buffer !== Module.HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, width * height * 4),
                            width, height);
    }
    return image;
  }

  function paint() {
    paintPending = false;
    const count = Module._web_paint();
    if (count === 0) return;
    const data = canvasImage();
    const areas = Module._web_painted_areas() >> 2;
    for (let k = 0; k < count; k += 1) {
      const [x, y, w, h] = Module.HEAP32.subarray(areas + 4 * k, areas + 4 * k + 4);
      context.putImageData(data, 0, 0, x, y, w, h);
    }
    if (!painted) {
      painted = true;
      performance.mark('quorbinex:first-picture');
    }
  }

  function requestPaint() {
    if (paintPending) return;
    paintPending = true;
    requestAnimationFrame(paint);
  }

  // ---- Waits: a timer to the deadline, never a busy loop.

  // How late the timers woke the game, for the performance figures.
  const timing = { sleeps: 0, lateMs: 0, maxLateMs: 0 };
  let slept = false;

  // A timer is set to the whole millisecond at or after the deadline. Should it fire a hair
  // early, a message (which browsers do not hold back as they do nested timers) finishes the
  // wait.
  const finisher = new MessageChannel();
  let finishing = null;
  finisher.port1.onmessage = () => finishing();

  function sleepUntil(deadline) {
    if (!slept) {
      slept = true;
      performance.mark('quorbinex:first-sleep');
    }
    return new Promise((resolve) => {
      const wake = () => {
        const left = deadline - performance.now();
        if (left >= 4) {
          setTimeout(wake, Math.ceil(left));
        } else if (left > 0) {
          finishing = wake;
          finisher.port2.postMessage(null);
        } else {
          timing.sleeps += 1;
          timing.lateMs -= left;
          timing.maxLateMs = Math.max(timing.maxLateMs, -left);
          resolve();
        }
      };
      const left = deadline - performance.now();
      if (left > 0) setTimeout(wake, Math.ceil(left));
      else wake();
    });
  }

  // ---- Keys: the codes of keys.js, waiting here until the game takes them.

  const waitingKeys = [];
  let keyWaiter = null;

  window.addEventListener('keydown', (event) => {
    startAudio();
    if (gameOver) return;
    const code = QuorbinexKeys.codeFor(event);
    if (code === undefined) return;
    // Arrows, space and the rest would scroll the page or move the focus.
    if (!QuorbinexKeys.leftToTheBrowser(event)) event.preventDefault();
    waitingKeys.push(code);
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  });

  let waitedForKey = false;

  function keyArrived() {
    if (!waitedForKey) {
      waitedForKey = true;
      performance.mark('quorbinex:first-key-wait');
    }
    if (waitingKeys.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      keyWaiter = resolve;
    });
  }

  function takeKeys(pointer, capacity) {
    const taken = waitingKeys.splice(0, capacity);
    Module.HEAP32.set(taken, pointer >> 2);
    return taken.length;
  }

  // ---- The speaker: the game renders the samples, Web Audio plays them. Browsers start audio
  // only from a key press or a click; the game never waits for it.

  const audioBufferFrames = 1024;
  let audio = null;
  let runtimeReady = false;

  function startAudio() {
    if (audio || gameOver) return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) {
      notice.hidden = true;
      return;
    }
    audio = { context: new AudioContextClass(), node: null, asleep: false };
    audio.context.onstatechange = () => {
      if (audio && audio.context.state === 'running') notice.hidden = true;
    };
    audio.context.resume();
    connectAudio();
  }

  // A silent speaker costs nothing: after a second of silence the audio is suspended until the
  // game plays the next tone.
  const silenceBeforeSuspendSeconds = 1;
  let silentBuffers = 0;

  function wakeAudio() {
    if (!audio || !audio.asleep) return 0;
    audio.asleep = false;
    silentBuffers = 0;
    audio.context.resume();
    return 1;
  }

  function connectAudio() {
    if (!audio || audio.node || !runtimeReady) return;
    const current = audio;
    const node = current.context.createScriptProcessor(audioBufferFrames, 0, 1);
    Module._web_audio_start(current.context.sampleRate);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      const pointer = Module._web_audio_render(out.length);
      if (!pointer) {
        out.fill(0);
        return;
      }
      const samples = Module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + out.length);
      let silent = true;
      for (let k = 0; k < out.length; k += 1) {
        out[k] = samples[k] / 32768;
        if (samples[k] !== 0) silent = false;
      }
      silentBuffers = silent ? silentBuffers + 1 : 0;
      if (!current.asleep && silentBuffers * out.length >= silenceBeforeSuspendSeconds * current.context.sampleRate) {
        current.asleep = true;
        current.context.suspend();
      }
    };
    node.connect(current.context.destination);
    current.node = node;
  }

  function stopAudio() {
    if (!audio) return;
    if (audio.node) audio.node.disconnect();
    audio.context.close();
    audio = null;
  }

  // ---- The end.

  function ended(status) {
    gameOver = true;
    stopAudio();
    notice.hidden = true;
    endedText.textContent = `The game has ended (exit status ${status}).`;
    endedLine.hidden = false;
  }

  // What the game waits on once it has ended.
  function never() {
    return new Promise(() => {});
  }

  window.Module = {
    page: { requestPaint, sleepUntil, keyArrived, takeKeys, wakeAudio, ended, never, timing },
    onRuntimeInitialized() {
      runtimeReady = true;
      connectAudio();
    },
    onAbort(what) {
      gameOver = true;
      stopAudio();
      notice.hidden = true;
      failedLine.textContent = `The game stopped: ${what}`;
      failedLine.hidden = false;
    },
  };
})();
