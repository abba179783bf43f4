// The page's side of the game: the canvas it draws on, and the wiring that joins the page's parts
// to the game (quorbinex.js and quorbinex.wasm), which calls in through Module.page while it runs
// (game.js), and back out through its exports at display frames and audio buffers, always
// between its steps.
'use strict';

(() => {
  const width = 640;
  const height = 480;

  const canvas = document.getElementById('screen');

  let gameOver = false;
  // The replay being watched, until it is taken over or a new game starts.
  let watched = null;

  // ---- Words for the player: one plain sentence (status.js), the detail in the console.

  function fail(sentence, ...detail) {
    gameOver = true;
    sound.stop();
    QuorbinexLoading.done();
    if (detail.length > 0) console.error(...detail);
    QuorbinexStatus.failed(sentence);
  }

  // ---- The picture: the game's 640 by 480 pixels on the page's canvas as they are, which the
  // browser scales to the size the layout gives it (layout.js).

  // Desynchronized: the canvas goes to the display without waiting for the rest of the page to
  // be composed with it, which costs the main thread about 2 % less in play, and shows each
  // frame sooner.
  const view = canvas.getContext('2d', { alpha: false, desynchronized: true });
  let painted = false;

  // The game converts its picture at the display's next frame, so a picture shown many times
  // within one frame costs one conversion; the frames that show a key (a code each, an arrow's
  // two) as their waits begin, so that the display's next frame shows them. Only the areas that
  // changed since the last conversion are converted and put on the canvas (all of it at first,
  // and when the palette changed).
  let paintPending = false;
  let keyFrames = 0;
  let frameAsked = false;
  let image = null;

  function canvasImage() {
    const start = Module._web_canvas_pixels();
    if (!image || image.data.byteOffset !== start || image.data.buffer !== Module.HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, start, width * height * 4),
                            width, height);
    }
    return image;
  }

  function paint() {
    if (!paintPending) return;
    paintPending = false;
    const count = Module._web_paint();
    if (count === 0) return;
    const data = canvasImage();
    const areas = Module._web_painted_areas() >> 2;
    for (let k = 0; k < count; k += 1) {
      const [x, y, w, h] = Module.HEAP32.subarray(areas + 4 * k, areas + 4 * k + 4);
      view.putImageData(data, 0, 0, x, y, w, h);
    }
    if (!painted) {
      painted = true;
      QuorbinexLoading.done();
      performance.mark('quorbinex:first-picture');
    }
  }

  function requestPaint() {
    paintPending = true;
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(() => {
      frameAsked = false;
      paint();
    });
  }

  function paintKeyFrame() {
    if (keyFrames === 0) return;
    keyFrames -= 1;
    paint();
  }

  // ---- The sound (sound.js).

  const sound = QuorbinexSound.sound({ refused: () => gameOver });

  // ---- The clock and the waits (clock.js), and the keys waiting for the game (waiting_keys.js):
  // a moment asked for on the timeline ends the waits too.

  let seekWanted = null;
  const clock = QuorbinexClock.clock({
    interruptedToo: () => seekWanted !== null,
    beforeWait: paintKeyFrame,
    hiddenChanged: (hidden) => sound.setHidden(hidden),
  });
  const keys = QuorbinexWaitingKeys.queue({ clock, beforeWait: paintKeyFrame, refused: () => gameOver });

  function takeKeys(pointer, capacity) {
    const taken = keys.take(capacity);
    Module.HEAP32.set(taken, pointer >> 2);
    for (const code of taken) keyFrames += code >= QuorbinexKeys.extended ? 2 : 1;
    return taken.length;
  }

  // ---- The record (record.js).

  function recorded(pointer, size) {
    const line = Module.HEAPU8.subarray(pointer, pointer + size);
    QuorbinexRecord.add(line);
    if (kept) kept.add(line);
  }

  const replay = () => watched ?? QuorbinexRecord.replay();

  // ---- Resuming: a live game is kept in the browser's database as it is recorded
  // (resume.js), and offered at the next start once its page is gone.

  let kept = null;
  // The kept game being resumed, forgotten once this one goes on from it.
  let resumedFrom = null;
  let keepingRefused = false;

  function sayOfKept(sentence, ...detail) {
    if (detail.length > 0) console.warn(...detail);
    QuorbinexStatus.kept(sentence);
  }

  function keepingFailed(error) {
    kept = null;
    if (keepingRefused) return;
    keepingRefused = true;
    sayOfKept('The page cannot keep this game for resuming: the browser refused it storage.', error);
  }

  // The record is a live game's from here on.
  function recordLive() {
    if (kept || keepingRefused) return;
    try {
      kept = QuorbinexResume.keep({ whole: QuorbinexRecord.replay, replacing: resumedFrom, refused: keepingFailed });
    } catch (error) {
      keepingFailed(error);
    }
    resumedFrom = null;
  }

  function stopKeeping() {
    const stopping = kept;
    kept = null;
    stopping?.stop().catch((error) => console.warn('the kept game:', error));
  }

  // A new run from power-on: its record and trace start again.
  function restarted() {
    stopKeeping();
    QuorbinexRecord.restart();
  }

  async function offerResume(at) {
    const resume = await QuorbinexStatus.offerResume(at);
    if (resume) {
      resumedFrom = storedKey;
    } else {
      QuorbinexResume.forget(storedKey).catch((error) => console.warn('the kept game:', error));
    }
    return resume;
  }

  function storedRefused(why) {
    sayOfKept(`The game kept from last time cannot be resumed (${why}), so a new game starts.`);
    QuorbinexResume.forget(storedKey).catch((error) => console.warn('the kept game:', error));
  }

  // The notice's first words again, as the game goes on from a kept game or a watched replay.
  function resumed() {
    QuorbinexStatus.playing(sound.started());
  }

  // Whether any key goes on from the screen the game shows (paused, game over, the credits).
  let anyKeyScreen = false;

  function screenShown(words, anyKey) {
    QuorbinexStatus.announce(words);
    anyKeyScreen = anyKey;
  }

  // ---- Watching a replay: the timeline and its buttons (watching.js).

  const watchControls = QuorbinexWatching.controls({
    typeKey: (key) => QuorbinexPage.typeKey(key),
    seek(ms) {
      seekWanted = ms;
      clock.interruptWait();
    },
    announce: QuorbinexStatus.announce,
    refit: QuorbinexStatus.refit,
  });

  function seekAsked() {
    const asked = seekWanted ?? -1;
    seekWanted = null;
    return asked;
  }

  function watching(at, length, paused, speed, atTold, told) {
    watchControls.show({ at, length, paused, speed, atTold, told, seeking: seekWanted !== null });
  }

  function watchingEnded() {
    seekWanted = null;
    watched = null;
    // The words first: hiding the controls lays the page out again.
    resumed();
    watchControls.hide();
    QuorbinexStatus.announce('Playing from here.');
  }

  // ---- The end (status.js), and a new game in this page (new_game.js). A game that ended is kept
  // no more.

  function ended(status) {
    gameOver = true;
    stopKeeping();
    sound.stop();
    watchControls.hide();
    QuorbinexStatus.ended(status);
  }

  QuorbinexNewGame.playsHere({
    playable: QuorbinexGame.canPlayAgain,
    play() {
      watched = null;
      gameOver = false;
      QuorbinexStatus.anew();
      canvas.focus({ preventScroll: true });
      QuorbinexGame.playAgain();
    },
  });

  // What the keyboard, the touch controls, the pads and the saving controls use.
  globalThis.QuorbinexPage = {
    typeCode: keys.type,
    typeKey(key) {
      const code = QuorbinexKeys.codeOf(key);
      if (code !== undefined) keys.type(code);
    },
    // The game stands on a screen that any key ends, waiting for it; not while a replay plays.
    waitsForAnyKey: () => anyKeyScreen && keys.awaited() && !watched && !gameOver,
    startAudio: sound.start,
    refit: QuorbinexStatus.refit,
    trace: QuorbinexRecord.trace,
    replay,
    heapInUse: () => Module._web_heap_in_use(),
  };

  // ---- A replay to watch instead of playing: ?replay=URL, or a file dropped on the page, which
  // starts the page again with it. Any key stops watching. Its bytes stay as they are, so that
  // the game reads (and refuses) them as the simulator would. Past the simulator's bound the
  // rest is left unread: the game refuses it by its length.

  const query = new URLSearchParams(location.search);
  const longestReplay = QuorbinexKeyTable.longestReplayBytes;
  // A server that sends nothing for this long has given up, or never will answer.
  const replayPatienceMs = 30000;

  async function fetchReplay(url) {
    const giveUp = new AbortController();
    let timer = null;
    const wait = () => {
      clearTimeout(timer);
      timer = setTimeout(() => giveUp.abort(), replayPatienceMs);
    };
    wait();
    try {
      const response = await fetch(url, { signal: giveUp.signal });
      if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
      const bytes = QuorbinexReplays.growingBytes();
      const reader = response.body.getReader();
      while (bytes.bytes().length <= longestReplay) {
        wait();
        const { done, value } = await reader.read();
        if (done) break;
        bytes.add(value);
      }
      reader.cancel();
      return bytes.bytes().slice(0, longestReplay + 1);
    } catch (error) {
      if (!giveUp.signal.aborted) throw error;
      throw new Error(`${url}: nothing came for ${replayPatienceMs / 1000} s`,
                      { cause: 'patience' });
    } finally {
      clearTimeout(timer);
    }
  }

  async function loadReplay() {
    const dropped = await QuorbinexReplays.takeDropped();
    if (dropped) return dropped;
    const url = query.get('replay');
    return url ? fetchReplay(url) : null;
  }

  const replayLoaded = loadReplay().then((bytes) => {
    if (bytes) {
      watched = bytes;
      QuorbinexStatus.watchingReplay();
    }
    return bytes;
  }, (error) => {
    fail(error.cause === 'patience'
      ? `The replay did not come: its server sent nothing for ${replayPatienceMs / 1000} seconds.`
      : 'The replay could not be loaded.', 'the replay:', error);
    return undefined;
  });

  // A game kept by a page that is gone, to offer: its bytes, or null; one that cannot be read
  // back is forgotten, with a sentence.
  let storedKey = null;
  let stored = null;

  // Looked for while the game loads (from the start below), so that no start waits for it.
  let keptLooked = null;

  async function loadKept() {
    let found;
    try {
      found = await keptLooked;
    } catch (error) {
      keepingFailed(error);
      return null;
    }
    if (!found) return null;
    storedKey = found.key;
    if (found.problem) {
      storedRefused(found.problem);
      return null;
    }
    return found;
  }

  // The replay's length in bytes; -1 for none, -2 when it could not be loaded.
  async function replayGiven() {
    const bytes = await replayLoaded;
    if (bytes === undefined) return -2;
    if (bytes !== null) return bytes.length;
    stored = await loadKept();
    return stored ? stored.length : -1;
  }

  const replayStored = () => stored !== null;

  function replayBytes(pointer, size) {
    Module.HEAPU8.set((stored ? stored.bytes : watched).subarray(0, size), pointer);
    stored = stored && { ...stored, bytes: null };
  }

  function replayNoted(what) {
    QuorbinexStatus.noted(QuorbinexReplays.sentence(what));
  }

  function replayRefused(why) {
    fail(`The replay cannot be watched: ${why}`);
  }

  // A game being played is not thrown away for a file dropped by mistake.
  const dropQuestion = 'Watch the dropped replay? The game you are playing ends.';

  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', async (event) => {
    const file = event.dataTransfer?.files?.[0];
    if (!file) return;
    event.preventDefault();
    if (!gameOver && !watched && !confirm(dropQuestion)) return;
    try {
      await QuorbinexReplays.keepDropped(file.slice(0, longestReplay + 1));
    } catch (error) {
      fail('The page cannot keep the dropped replay: the browser refused it its storage.', error);
      return;
    }
    location.assign(QuorbinexNewGame.address);
  });

  if (location.protocol === 'file:') {
    QuorbinexStatus.unserved();
    fail('This page has to come from a web server, not from a file: serve its folder with any ' +
         'static web server and open the address it gives.');
    return;
  }

  keptLooked = QuorbinexResume.findKept(longestReplay);
  keptLooked.catch(() => {});  // said when the game asks for it

  clock.startWaker();
  QuorbinexGame.load({
    page: {
      requestPaint, now: clock.now, sleepUntil: clock.sleepUntil, keyArrived: keys.arrived, interrupted: clock.interrupted,
      shown: clock.shown, breathe: clock.breathe, takeKeys, wakeAudio: sound.wake, ended, timing: clock.timing,
      replayGiven, replayStored, replayBytes, replayNoted, replayRefused, storedRefused, offerResume,
      traceWanted: QuorbinexRecord.traceWanted, traced: QuorbinexRecord.traced,
      recorded, announce: screenShown, watching, watchingEnded, seekAsked, resuming: QuorbinexStatus.standing, resumed,
      recordLive, restarted,
      text: (pointer, size) => new TextDecoder().decode(Module.HEAPU8.subarray(pointer, pointer + size)),
    },
    started: sound.attach,
    failed: fail,
  });
  QuorbinexOffline.register();
})();
