// The game's module in the page (quorbinex.js and quorbinex.wasm): loaded with what it calls in
// the page while it runs (Module.page), and its runs. Each run starts with web_run, and leaves
// it, when it ends, by the exception the game throws (page.cpp), synchronously or through
// Asyncify's promise. The game then says whether another run follows (a seek back) or the game
// is over.
'use strict';

globalThis.QuorbinexGame = (() => {
  const notLoaded = 'The game could not be loaded; reloading the page may help.';
  const stopped = 'The game stopped because of an error; reloading the page starts it again.';
  const runLeft = new Error('the run has ended');
  let ready = false;
  // A run is under way (waiting, perhaps, for keys that no longer come); the game's memory may
  // be broken after an error. Either way only a new page plays again.
  let inRun = false;
  let broken = false;
  let failed = null;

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
      failed(stopped, 'the game:', error);
      return;
    }
    if (Module._web_after_run()) {
      inRun = true;
      Promise.resolve().then(startRun);
    }
  }

  // Loads the game, which calls `page`'s functions; `started()` runs once its runtime is ready,
  // as its first run starts, and `failed(sentence, ...detail)` if it cannot load or stops.
  function load({ page, started, failed: fail }) {
    failed = fail;
    // The wasm is fetched while the script that loads it is still on its way.
    const instantiateWasm = QuorbinexLoading.fetchWasm('quorbinex.wasm', (error) => failed(notLoaded, 'the wasm:', error));
    window.Module = {
      instantiateWasm,
      page: { ...page, runLeft },
      onRuntimeInitialized() {
        ready = true;
        started();
        startRun();
      },
      onAbort(what) {
        broken = true;
        failed(ready ? stopped : notLoaded, 'the game aborted:', what);
      },
    };
    const game = document.createElement('script');
    game.src = 'quorbinex.js';
    game.onerror = () => failed(notLoaded, `could not load ${game.src}`);
    document.body.append(game);
  }

  return {
    load,
    // The game's runtime is there to call.
    ready: () => ready,
    // A new game in this page: from power-on, once the last run has ended without an error.
    canPlayAgain: () => ready && !inRun && !broken,
    playAgain() {
      Module._web_play_again();
      startRun();
    },
  };
})();
