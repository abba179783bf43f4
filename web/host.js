// The page's side of the game: the canvas it draws on, and the wiring that joins the page's parts
// to the game (quorbinex.js and quorbinex.wasm), which calls in through Module.page while it runs
// (game.js), and back out through its exports at display frames and audio buffers, always
// between its steps.
'use strict';

(() => {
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

  // ---- The picture: the game's 640 by 480 pixels on the page's canvas as they are (put there
  // by a worker where the browser can, picture.js), which the browser scales to the size the
  // layout gives it (layout.js).

  // Painted again as soon as the picture can take what changed, if it had to wait.
  const picture = QuorbinexPicture.open(canvas, {
    whenReady: () => paint(),
    failed: (error) => fail('The game cannot be shown: its picture did not load; reloading the page may help.',
                            'the picture:', error),
  });
  let painted = false;

  // The game converts its picture at the display's next frame, so a picture shown many times
  // within one frame costs one conversion; the frames that show a key (a code each, an arrow's
  // two) as their waits begin, so that the display's next frame shows them. Only the areas that
  // changed since the last conversion are converted and put on the canvas (all of it at first,
  // and when the palette changed).
  let paintPending = false;
  let keyFrames = 0;
  let frameAsked = false;

  function paint() {
    if (!paintPending || !picture.ready()) return;
    paintPending = false;
    const count = Module._web_paint();
    if (count === 0) return;
    const areas = Module._web_painted_areas() >> 2;
    picture.put(Module.HEAPU8, Module._web_canvas_pixels(), Module.HEAP32.subarray(areas, areas + 4 * count));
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
    picture.atNextFrame(() => {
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

  // The notice's first words again, as the game goes on from a kept game or a watched replay.
  function resumed() {
    QuorbinexStatus.playing(sound.started());
  }

  // ---- The record (record.js), kept for resuming as it grows (kept_game.js).

  function recorded(pointer, size) {
    const line = Module.HEAPU8.subarray(pointer, pointer + size);
    QuorbinexRecord.add(line);
    QuorbinexKeptGame.add(line);
  }

  function recordLive() {
    QuorbinexKeptGame.recordLive(QuorbinexRecord.replay);
  }

  // A new run from power-on: its record and trace start again.
  function restarted() {
    QuorbinexKeptGame.stop();
    QuorbinexRecord.restart();
  }

  const replay = () => watched ?? QuorbinexRecord.replay();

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

  // ---- The end, and a new game in this page (new_game.js). A game that ended is kept no more.

  function ended(status) {
    gameOver = true;
    QuorbinexKeptGame.stop();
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

  // ---- The replay the game is given: one to watch (replay_loading.js), else the game kept by a
  // page that is gone (kept_game.js). Any key stops watching.

  const replayLoaded = QuorbinexReplayLoading.load((sentence, error) => fail(sentence, 'the replay:', error))
    .then((bytes) => {
      if (bytes) {
        watched = bytes;
        QuorbinexStatus.watchingReplay();
      }
      return bytes;
    });
  let stored = null;

  // The replay's length in bytes; -1 for none, -2 when it could not be loaded.
  async function replayGiven() {
    const bytes = await replayLoaded;
    if (bytes === undefined) return -2;
    if (bytes !== null) return bytes.length;
    stored = await QuorbinexKeptGame.found();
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

  QuorbinexReplayLoading.takeDrops({ playing: () => !gameOver && !watched, failed: fail });

  if (location.protocol === 'file:') {
    QuorbinexStatus.unserved();
    fail('This page has to come from a web server, not from a file: serve its folder with any ' +
         'static web server and open the address it gives.');
    return;
  }

  QuorbinexKeptGame.look();
  clock.startWaker();
  QuorbinexGame.load({
    page: {
      requestPaint, now: clock.now, sleepUntil: clock.sleepUntil, keyArrived: keys.arrived, interrupted: clock.interrupted,
      shown: clock.shown, breathe: clock.breathe, takeKeys, wakeAudio: sound.wake, ended, timing: clock.timing,
      replayGiven, replayStored, replayBytes, replayNoted, replayRefused, storedRefused: QuorbinexKeptGame.refused,
      offerResume: QuorbinexKeptGame.offer, traceWanted: QuorbinexRecord.traceWanted, traced: QuorbinexRecord.traced,
      recorded, announce: screenShown, watching, watchingEnded, seekAsked, resuming: QuorbinexStatus.standing, resumed,
      recordLive, restarted,
      text: (pointer, size) => new TextDecoder().decode(Module.HEAPU8.subarray(pointer, pointer + size)),
    },
    started: sound.attach,
    failed: fail,
  });
  QuorbinexOffline.register();
})();
