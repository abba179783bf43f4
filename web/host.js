// The page's side of the game: the canvas it draws on, the clock and the waits, the keys it
// reads, the words for the player. The game (quorbinex.js and quorbinex.wasm) calls in through
// Module.page while it runs, and back out through its exports at display frames and audio
// buffers, always between its steps.
'use strict';

(() => {
  const width = 640;
  const height = 480;

  const page = document.getElementById('page');
  const canvas = document.getElementById('screen');
  const side = document.getElementById('side');
  const notice = document.getElementById('notice');
  const endedLine = document.getElementById('ended');
  const failedLine = document.getElementById('failed');

  let gameOver = false;

  // ---- Words for the player: one plain sentence, the detail in the console. The picture is
  // fitted again whenever the words change, since they take room beside or below it.

  function fail(sentence, ...detail) {
    gameOver = true;
    stopAudio();
    if (detail.length > 0) console.error(...detail);
    notice.hidden = true;
    failedLine.textContent = sentence;
    failedLine.hidden = false;
    refit();
  }

  // ---- The picture. The game's pixels go to a canvas of their own, 640 by 480, and from it
  // onto the page's canvas at the whole factor the layout asks for, without smoothing.

  const pixels = document.createElement('canvas');
  pixels.width = width;
  pixels.height = height;
  const pixelsContext = pixels.getContext('2d', { alpha: false });
  const view = canvas.getContext('2d', { alpha: false });
  let drawnAt = 0;

  function copyToView(x, y, w, h) {
    view.drawImage(pixels, x, y, w, h, x * drawnAt, y * drawnAt, w * drawnAt, h * drawnAt);
  }

  function refit() {
    const picture = QuorbinexLayout.fit(page, canvas, side);
    if (picture.drawnAt === drawnAt) return;
    drawnAt = picture.drawnAt;
    canvas.width = width * drawnAt;
    canvas.height = height * drawnAt;
    view.imageSmoothingEnabled = false;
    copyToView(0, 0, width, height);
  }
  window.addEventListener('resize', refit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
  refit();

  // The game converts its picture when the display is about to show a frame, so a picture
  // shown many times within one frame costs one conversion; and only the areas that changed
  // since the last frame are converted and put on the canvas (all of it at first, and when the
  // palette changed).
  let paintPending = false;
  let image = null;
  let painted = false;

  function canvasImage() {
    const start = Module._web_canvas_pixels();
    if (!image || image.data.byteOffset !== start || image.data.buffer !== Module.HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, start, width * height * 4),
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
      pixelsContext.putImageData(data, 0, 0, x, y, w, h);
      copyToView(x, y, w, h);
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

  // ---- The game's clock: the page's, stopped while the page is hidden, so that a wait the
  // game is in lasts that much longer and the game goes on where it was.

  let hiddenSince = document.hidden ? performance.now() : null;
  let hiddenMs = 0;
  let wakeWhenShown = null;

  function now() {
    const at = performance.now();
    return at - hiddenMs - (hiddenSince === null ? 0 : at - hiddenSince);
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      if (hiddenSince === null) hiddenSince = performance.now();
    } else if (hiddenSince !== null) {
      hiddenMs += performance.now() - hiddenSince;
      hiddenSince = null;
      const wake = wakeWhenShown;
      wakeWhenShown = null;
      if (wake) wake();
    }
    if (audio) audio.setHidden(document.hidden);
  });

  // ---- Waits: a timer to the deadline, never a busy loop.

  // How late the timers woke the game, and when each of the last waits ended, for the
  // performance figures.
  const wakesKept = 1024;
  const timing = { sleeps: 0, lateMs: 0, maxLateMs: 0, wakes: [] };
  let slept = false;

  function woke(late) {
    timing.sleeps += 1;
    timing.lateMs += late;
    timing.maxLateMs = Math.max(timing.maxLateMs, late);
    if (timing.wakes.length === wakesKept) timing.wakes.shift();
    timing.wakes.push(now());
  }

  // A timer is set to the whole millisecond before the deadline, since timers fire late rather
  // than early; the rest of the wait, under a millisecond, passes in messages (which browsers do
  // not hold back as they do nested timers).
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
        if (hiddenSince !== null) {
          wakeWhenShown = wake;
          return;
        }
        const left = deadline - now();
        if (left >= 4) {
          setTimeout(wake, Math.floor(left));
        } else if (left > 0) {
          finishing = wake;
          finisher.port2.postMessage(null);
        } else {
          woke(-left);
          resolve();
        }
      };
      wake();
    });
  }

  // ---- Keys: codes waiting here until the game takes them, from the keyboard, the touch
  // controls and the pads alike.

  const waitingKeys = [];
  let keyWaiter = null;

  function type(code) {
    if (gameOver) return;
    waitingKeys.push(code);
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  }

  window.addEventListener('keydown', (event) => {
    startAudio();
    const code = QuorbinexKeys.codeFor(event);
    if (code === undefined || gameOver) return;
    // Arrows, space and the rest would scroll the page or move the focus.
    if (!QuorbinexKeys.leftToTheBrowser(event)) event.preventDefault();
    type(code);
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

  // ---- The speaker: started by the player's first key, click, tap or pad button.

  let audio = null;
  let runtimeReady = false;

  function attachAudio() {
    if (!audio || !runtimeReady) return;
    audio.attach({
      start: (sampleRate) => Module._web_audio_start(sampleRate),
      render(count) {
        const pointer = Module._web_audio_render(count);
        return pointer ? Module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count) : null;
      },
    });
  }

  function startAudio() {
    if (audio || gameOver) return;
    audio = QuorbinexSpeaker.open(() => {
      notice.hidden = true;
      refit();
    });
    if (!audio) {
      notice.hidden = true;
      refit();
      return;
    }
    if (document.hidden) audio.setHidden(true);
    attachAudio();
  }
  window.addEventListener('pointerdown', startAudio);

  function wakeAudio() {
    return audio && audio.wake() ? 1 : 0;
  }

  function stopAudio() {
    if (!audio) return;
    audio.close();
    audio = null;
  }

  // ---- The replay: the game records the run as it goes (keys and the times its clock gave
  // them); the links save what it holds so far as a file, which quorbinex-sim --keys-file and
  // quorbinex --replay play again.

  function replayText() {
    const start = Module._web_replay();
    const end = Module.HEAPU8.indexOf(0, start);
    return new TextDecoder().decode(Module.HEAPU8.subarray(start, end));
  }

  for (const link of document.querySelectorAll('.save-replay')) {
    link.addEventListener('click', (event) => {
      if (!runtimeReady) {
        event.preventDefault();
        return;
      }
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([replayText()], { type: 'text/plain' }));
    });
  }

  // ---- The end: the last picture stays, with a line under it; tests read the status from
  // its data-exit-status.

  function ended(status) {
    gameOver = true;
    stopAudio();
    notice.hidden = true;
    endedLine.dataset.exitStatus = String(status);
    endedLine.hidden = false;
    refit();
  }

  // What the game waits on once it has ended.
  function never() {
    return new Promise(() => {});
  }

  // What the touch controls and the pads use.
  globalThis.QuorbinexPage = {
    typeKey(key) {
      const code = QuorbinexKeys.codeOf(key);
      if (code !== undefined) type(code);
    },
    startAudio,
    refit,
    trace: () => traceParts.join(''),
  };

  // ---- A replay to watch instead of playing: ?replay=URL, or a file dropped on the page, which
  // starts the page again with it. Any key stops watching.

  const droppedReplay = 'quorbinex-dropped-replay';

  async function loadReplay() {
    const dropped = sessionStorage.getItem(droppedReplay);
    if (dropped !== null) {
      sessionStorage.removeItem(droppedReplay);
      return dropped;
    }
    const url = new URLSearchParams(location.search).get('replay');
    if (!url) return '';
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return response.text();
  }

  const replayLoaded = loadReplay().then((text) => {
    if (text) notice.textContent = 'Watching a replay: any key stops it.';
    return new TextEncoder().encode(text);
  }, (error) => {
    fail('The replay could not be loaded.', 'the replay:', error);
    return null;
  });

  function replayGiven(pointer, capacity) {
    return replayLoaded.then((bytes) => {
      if (!bytes) return -1;
      if (pointer) Module.HEAPU8.set(bytes.subarray(0, capacity), pointer);
      return bytes.length;
    });
  }

  // The call trace, asked for with ?trace: the tests compare it with the simulator's.
  const traceWanted = new URLSearchParams(location.search).has('trace');
  const traceParts = [];

  function traced(text) {
    traceParts.push(text);
  }

  function replayRefused(why) {
    fail(`The replay cannot be watched: ${why}`);
  }

  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', async (event) => {
    const file = event.dataTransfer?.files?.[0];
    if (!file) return;
    event.preventDefault();
    try {
      sessionStorage.setItem(droppedReplay, await file.text());
    } catch (error) {
      fail('The replay is too large for the page.', error);
      return;
    }
    location.assign(location.pathname);
  });

  if (location.protocol === 'file:') {
    fail('This page has to come from a web server, not from a file: run web/serve, ' +
         'or serve this folder with any static server, and open the address it gives.');
    return;
  }

  const notLoaded = 'The game could not be loaded; reloading the page may help.';
  window.Module = {
    page: {
      requestPaint, now, sleepUntil, keyArrived, takeKeys, wakeAudio, ended, never, timing, replayGiven,
      replayRefused, traceWanted, traced,
    },
    onRuntimeInitialized() {
      runtimeReady = true;
      attachAudio();
    },
    onAbort(what) {
      fail(runtimeReady ? 'The game stopped because of an error; reloading the page starts it again.'
                        : notLoaded, 'the game aborted:', what);
    },
  };
  // The wasm is fetched while the script that loads it is still on its way.
  const wasm = Object.assign(document.createElement('link'), { rel: 'preload', href: 'quorbinex.wasm', as: 'fetch', crossOrigin: '' });
  wasm.type = 'application/wasm';
  document.head.append(wasm);
  const game = document.createElement('script');
  game.src = 'quorbinex.js';
  game.onerror = () => fail(notLoaded, `could not load ${game.src}`);
  document.body.append(game);

  // After one visit the page plays offline (service-worker.js), once the game is on its way.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(
        (error) => console.warn('the page will not play offline:', error));
    });
  }
})();
