// The page's side of the game: the canvas it draws on, the clock and the waits, the keys it
// reads, the words for the player. The game (quorbinex.js and quorbinex.wasm) calls in through
// Module.page while it runs, and back out through its exports at display frames and audio
// buffers, always between its steps.
'use strict';

(() => {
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
    QuorbinexLoading.done();
    if (detail.length > 0) console.error(...detail);
    notice.hidden = true;
    failedLine.textContent = sentence;
    failedLine.hidden = false;
    if (page.dataset.unserved === undefined) QuorbinexNewGame.offer();
    refit();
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

  // The words as they stand once the game has ended, for the layout to keep room for them.
  // The end shows its line and the new game's control, and may leave the notice and the touch
  // controls.
  function asAtTheEnd() {
    const newGameLine = document.getElementById('new-game');
    const [noticeHidden, endedHidden, newGameHidden] = [notice.hidden, endedLine.hidden, newGameLine.hidden];
    const ended = page.dataset.ended;
    notice.hidden = true;
    endedLine.hidden = false;
    newGameLine.hidden = false;
    page.dataset.ended = '';
    return () => {
      notice.hidden = noticeHidden;
      endedLine.hidden = endedHidden;
      newGameLine.hidden = newGameHidden;
      if (ended === undefined) delete page.dataset.ended;
    };
  }

  function refit() {
    QuorbinexLayout.fit(page, canvas, side, asAtTheEnd);
  }
  window.addEventListener('resize', refit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
  refit();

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

  // ---- The clock: the page's own. The run stands still while the page is hidden (its waits
  // end early then, and it waits for the page to be shown); a moment asked for on the timeline
  // ends them too.

  const now = () => performance.now();
  let seekWanted = null;
  let interrupt = null;
  const shownWaiters = [];

  function interrupted() {
    return document.hidden || seekWanted !== null;
  }

  // Ends the wait the game is in, if any.
  function interruptWait() {
    const wake = interrupt;
    interrupt = null;
    if (wake) wake();
  }

  function shown() {
    if (!document.hidden) return Promise.resolve();
    return new Promise((resolve) => shownWaiters.push(resolve));
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      interruptWait();
    } else {
      for (const wake of shownWaiters.splice(0)) wake();
    }
    if (audio) audio.setHidden(document.hidden);
  });

  // A moment for the browser, at full speed through a replay: its display, input and timers
  // go on, and the game goes on as soon as they are done.
  const breather = new MessageChannel();
  let breathed = null;
  breather.port1.onmessage = () => breathed();

  function breathe() {
    return new Promise((resolve) => {
      breathed = resolve;
      breather.port2.postMessage(0);
    });
  }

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

  // The waker (waker.js) says when a wait has passed, to a tenth of a millisecond, with no busy
  // time on this thread; it answers late rather than early, by the time its message takes. Its
  // answer names the wait, which may have ended before it came.
  let waker = null;
  let wakeUp = null;
  let waits = 0;

  function paintKeyFrame() {
    if (keyFrames === 0) return;
    keyFrames -= 1;
    paint();
  }

  function sleepUntil(deadline) {
    if (!slept) {
      slept = true;
      performance.mark('quorbinex:first-sleep');
    }
    paintKeyFrame();
    const wait = ++waits;
    return new Promise((resolve) => {
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        interrupt = null;
        resolve();
      };
      const wake = () => {
        if (done) return;
        if (interrupted()) return finish();
        const left = deadline - now();
        if (left > 0) {
          wakeUp = wake;
          waker.postMessage([left, wait]);
        } else {
          woke(-left);
          finish();
        }
      };
      interrupt = finish;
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

  let waitedForKey = false;

  function keyArrived() {
    if (!waitedForKey) {
      waitedForKey = true;
      performance.mark('quorbinex:first-key-wait');
    }
    paintKeyFrame();
    if (waitingKeys.length > 0 || interrupted()) return Promise.resolve();
    return new Promise((resolve) => {
      const finish = () => {
        keyWaiter = null;
        interrupt = null;
        resolve();
      };
      keyWaiter = finish;
      interrupt = finish;
    });
  }

  function takeKeys(pointer, capacity) {
    const taken = waitingKeys.splice(0, capacity);
    Module.HEAP32.set(taken, pointer >> 2);
    for (const code of taken) keyFrames += code >= QuorbinexKeys.extended ? 2 : 1;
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

  // The notice keeps its room when it has gone, so that the picture stays where it is.
  function noticeDone() {
    notice.style.visibility = 'hidden';
  }

  function startAudio() {
    if (audio || gameOver) return;
    audio = QuorbinexSpeaker.open(noticeDone);
    if (!audio) {
      noticeDone();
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
  // them) and hands each line to the page, which keeps them here, outside the game's fixed
  // memory; the links save them so far as a file, which quorbinex-sim --keys-file and
  // quorbinex --replay play again. While a replay is watched they save that one; once it is
  // taken over, the game's own, which holds the replay's keys up to there.

  let recording = QuorbinexReplays.growingBytes();
  let watched = null;

  function recorded(pointer, size) {
    const line = Module.HEAPU8.subarray(pointer, pointer + size);
    recording.add(line);
    if (kept) kept.add(line);
  }

  for (const link of document.querySelectorAll('.save-replay')) {
    link.addEventListener('click', (event) => {
      if (!runtimeReady) {
        event.preventDefault();
        return;
      }
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([watched ?? recording.bytes()], { type: 'text/plain' }));
    });
  }

  // Save video makes that same replay a video (video.js, loaded only when asked for: offline,
  // only once a page served by the service worker has loaded it).
  const saveVideo = document.getElementById('save-video');
  saveVideo.addEventListener('click', () => {
    if (!runtimeReady) return;
    import('./video.js').then((video) => video.save(QuorbinexPage), (error) => {
      console.error(error);
      saveVideo.textContent = 'Save video could not be loaded';
    });
  });

  // ---- Resuming: a live game is kept in the browser's database as it is recorded
  // (resume.js), and offered at the next start once its page is gone.

  const keptLine = document.getElementById('kept');
  let kept = null;
  // The kept game being resumed, forgotten once this one goes on from it.
  let resumedFrom = null;
  let keepingRefused = false;

  function sayOfKept(sentence, ...detail) {
    if (detail.length > 0) console.warn(...detail);
    keptLine.textContent = sentence;
    keptLine.hidden = false;
    refit();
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
      kept = QuorbinexResume.keep({ whole: () => recording.bytes(), replacing: resumedFrom, refused: keepingFailed });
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
    recording = QuorbinexReplays.growingBytes();
    traceParts.length = 0;
  }

  const resumeOffer = document.getElementById('resume-offer');
  const resumeButton = document.getElementById('resume');

  function offerResume(at) {
    resumeButton.textContent = `Resume the game from ${at}`;
    resumeOffer.hidden = false;
    notice.style.visibility = 'hidden';
    refit();
    resumeButton.focus();
    return new Promise((answer) => {
      const chosen = (resume) => {
        performance.mark('quorbinex:resume-chosen');
        resumeOffer.hidden = true;
        notice.style.visibility = '';
        refit();
        canvas.focus({ preventScroll: true });
        if (resume) {
          resumedFrom = storedKey;
        } else {
          QuorbinexResume.forget(storedKey).catch((error) => console.warn('the kept game:', error));
        }
        answer(resume);
      };
      resumeButton.onclick = () => chosen(true);
      document.getElementById('start-anew').onclick = () => chosen(false);
    });
  }

  function storedRefused(why) {
    sayOfKept(`The game kept from last time cannot be resumed (${why}), so a new game starts.`);
    QuorbinexResume.forget(storedKey).catch((error) => console.warn('the kept game:', error));
  }

  const noticeWords = notice.textContent;

  function resuming(at) {
    performance.mark('quorbinex:standing');
    notice.textContent = `The game stands at ${at}, where it was left: any key plays on.`;
    notice.style.visibility = '';
  }

  function resumed() {
    notice.textContent = noticeWords;
    if (audio) noticeDone();
  }

  // ---- What the screen shows, in words a screen reader says when they change.

  const screenWords = document.getElementById('screen-words');

  function announce(words) {
    screenWords.textContent = words;
  }

  // Whether any key goes on from the screen the game shows (paused, game over, the credits).
  let anyKeyScreen = false;

  function screenShown(words, anyKey) {
    announce(words);
    anyKeyScreen = anyKey;
  }

  // ---- Watching a replay: the timeline and its buttons (watching.js).

  const watchControls = QuorbinexWatching.controls({
    typeKey: (key) => QuorbinexPage.typeKey(key),
    seek(ms) {
      seekWanted = ms;
      interruptWait();
    },
    announce,
    refit,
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
    notice.textContent = noticeWords;
    if (audio) noticeDone();
    watchControls.hide();
    announce('Playing from here.');
  }

  // ---- The runs: each starts with web_run, and leaves it, when it ends, by the exception
  // the game throws (page.cpp), synchronously or through Asyncify's promise. The game then
  // says whether another run follows (a seek back) or the game is over.

  const runLeft = new Error('the run has ended');
  // A run is under way (waiting, perhaps, for keys that no longer come); the game's memory may
  // be broken after an error. Either way only a new page plays again.
  let inRun = false;
  let broken = false;

  function startRun() {
    Module.page.runTop ??= Module.stackSave();
    inRun = true;
    let running;
    try {
      running = Module.ccall('web_run', null, [], [], { async: true });
    } catch (error) {
      afterRun(error);
      return;
    }
    running.then(() => { inRun = false; }, afterRun);
  }

  function afterRun(error) {
    inRun = false;
    if (error !== runLeft) {
      broken = true;
      fail('The game stopped because of an error; reloading the page starts it again.', 'the game:', error);
      return;
    }
    if (Module._web_after_run()) {
      inRun = true;
      Promise.resolve().then(startRun);
    }
  }

  // ---- The end: the last picture stays, with a line under it; tests read the status from
  // its data-exit-status. A game that ended is kept no more.

  function ended(status) {
    gameOver = true;
    stopKeeping();
    stopAudio();
    watchControls.hide();
    notice.hidden = true;
    endedLine.dataset.exitStatus = String(status);
    endedLine.hidden = false;
    QuorbinexNewGame.offer();
    refit();
  }

  // Play again starts a new game in this page, whatever was watched or refused: the page without
  // its ?replay, as the link says to a browser that opens it elsewhere, and which it opens in
  // this tab while a run is still under way.
  const playAgain = (() => {
    const url = new URL(location.href);
    url.searchParams.delete('replay');
    return url.pathname + url.search;
  })();
  const playAgainLink = document.getElementById('play-again');
  playAgainLink.href = playAgain;
  playAgainLink.addEventListener('click', (event) => {
    if (!runtimeReady || inRun || broken || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    history.replaceState(null, '', playAgain);
    watched = null;
    gameOver = false;
    endedLine.hidden = true;
    failedLine.hidden = true;
    keptLine.hidden = true;
    QuorbinexNewGame.withdraw();
    notice.textContent = noticeWords;
    notice.style.visibility = '';
    notice.hidden = false;
    refit();
    canvas.focus({ preventScroll: true });
    Module._web_play_again();
    startRun();
  });

  // What the keyboard, the touch controls and the pads use.
  globalThis.QuorbinexPage = {
    typeCode: type,
    typeKey(key) {
      const code = QuorbinexKeys.codeOf(key);
      if (code !== undefined) type(code);
    },
    // The game stands on a screen that any key ends, waiting for it; not while a replay plays.
    waitsForAnyKey: () => anyKeyScreen && keyWaiter !== null && !watched && !gameOver,
    startAudio,
    refit,
    trace: () => traceParts.join(''),
    replay: () => watched ?? recording.bytes(),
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
      notice.textContent = 'Watching: Space pauses, arrows seek, Enter plays from here.';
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

  // The call trace, asked for with ?trace: the tests compare it with the simulator's.
  const traceWanted = query.has('trace');
  const traceParts = [];

  function traced(text) {
    traceParts.push(text);
  }

  function replayNoted(what) {
    notice.textContent += ` ${QuorbinexReplays.sentence(what)}`;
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
    location.assign(playAgain);
  });

  // From a file the game cannot load: the page shows only the sentence, nothing that cannot work.
  if (location.protocol === 'file:') {
    page.dataset.unserved = '';
    fail('This page has to come from a web server, not from a file: serve its folder with any ' +
         'static web server and open the address it gives.');
    return;
  }

  keptLooked = QuorbinexResume.findKept(longestReplay);
  keptLooked.catch(() => {});  // said when the game asks for it

  // Started with the game, so that it is there for the first wait.
  waker = new Worker('waker.js');
  waker.onmessage = ({ data }) => data === waits && wakeUp();

  const notLoaded = 'The game could not be loaded; reloading the page may help.';
  // The wasm is fetched while the script that loads it is still on its way.
  const instantiateWasm = QuorbinexLoading.fetchWasm('quorbinex.wasm', (error) => fail(notLoaded, 'the wasm:', error));
  window.Module = {
    instantiateWasm,
    page: {
      requestPaint, now, sleepUntil, keyArrived, interrupted, shown, breathe, takeKeys, wakeAudio, ended, timing,
      replayGiven, replayStored, replayBytes, replayNoted, replayRefused, storedRefused, offerResume, traceWanted, traced,
      recorded, announce: screenShown, watching, watchingEnded, seekAsked, resuming, resumed, recordLive, restarted, runLeft,
      text: (pointer, size) => new TextDecoder().decode(Module.HEAPU8.subarray(pointer, pointer + size)),
    },
    onRuntimeInitialized() {
      runtimeReady = true;
      attachAudio();
      startRun();
    },
    onAbort(what) {
      broken = true;
      fail(runtimeReady ? 'The game stopped because of an error; reloading the page starts it again.'
                        : notLoaded, 'the game aborted:', what);
    },
  };
  const game = document.createElement('script');
  game.src = 'quorbinex.js';
  game.onerror = () => fail(notLoaded, `could not load ${game.src}`);
  document.body.append(game);

  // A new build waits until no page of the old one is open (service-worker.js); the page says
  // so once it has been fetched whole.
  const updateLine = document.getElementById('update');

  function sayWhenUpdated(registration) {
    const ready = () => {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      updateLine.hidden = false;
      refit();
    };
    ready();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', ready);
    });
  }

  // After one visit the page plays offline (service-worker.js), once the page and the game have
  // arrived: the worker keeps what the browser fetched for them rather than fetching it again.
  if ('serviceWorker' in navigator) {
    const loaded = new Promise((resolve) => window.addEventListener('load', resolve));
    Promise.all([loaded, QuorbinexLoading.allArrived]).then(() => {
      navigator.serviceWorker.register('service-worker.js').then(sayWhenUpdated).catch(
        (error) => console.warn('the page will not play offline:', error));
    });
  }
})();
