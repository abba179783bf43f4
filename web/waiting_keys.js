// The keys on their way to the game: codes waiting here until the game takes them, from the
// keyboard, the touch controls and the pads alike, and the game's wait for the next of them.
'use strict';

globalThis.QuorbinexWaitingKeys = (() => {
  // `clock`: the waits' (clock.js); `beforeWait()` runs as each wait for a key begins; while
  // `refused()` a key typed is not kept (the game is over).
  function queue({ clock, beforeWait, refused }) {
    const waiting = [];
    let waiter = null;
    let waitedFor = false;

    function type(code) {
      if (refused()) return;
      waiting.push(code);
      if (waiter) {
        const wake = waiter;
        waiter = null;
        wake();
      }
    }

    function arrived() {
      if (!waitedFor) {
        waitedFor = true;
        performance.mark('quorbinex:first-key-wait');
      }
      beforeWait();
      if (waiting.length > 0 || clock.interrupted()) return Promise.resolve();
      return new Promise((resolve) => {
        waiter = clock.interruptible(() => {
          waiter = null;
          resolve();
        });
      });
    }

    return {
      type,
      // Resolves once a key waits, or the wait is interrupted.
      arrived,
      // Up to `count` of the waiting codes, taken out, the first first.
      take: (count) => waiting.splice(0, count),
      // The game waits for a key.
      awaited: () => waiter !== null,
    };
  }

  return { queue };
})();
