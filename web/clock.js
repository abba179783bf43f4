// The page's own clock, and the game's waits on it: a timer to the deadline, never a busy loop.
// The run stands still while the page is hidden (its waits end early then, and it waits for the
// page to be shown); a moment asked for on the timeline ends them too.
'use strict';

globalThis.QuorbinexClock = (() => {
  // How many of the last waits' ends the performance figures keep.
  const wakesKept = 1024;

  // `interruptedToo()`: whether the waits are to end early besides the page being hidden;
  // `beforeWait()` runs as each wait begins; `hiddenChanged(hidden)` as the page is hidden or
  // shown.
  function clock({ interruptedToo, beforeWait, hiddenChanged }) {
    const now = () => performance.now();
    let interrupt = null;
    const shownWaiters = [];

    function interrupted() {
      return document.hidden || interruptedToo();
    }

    // Ends the wait the game is in, if any.
    function interruptWait() {
      const wake = interrupt;
      interrupt = null;
      if (wake) wake();
    }

    // `end`, which ends the wait that begins, made what interruptWait() calls until it is called.
    function interruptible(end) {
      const ended = () => {
        interrupt = null;
        end();
      };
      interrupt = ended;
      return ended;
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
      hiddenChanged(document.hidden);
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

    // How late the timers woke the game, and when each of the last waits ended, for the
    // performance figures.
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

    // Started with the game, so that it is there for the first wait.
    function startWaker() {
      waker = new Worker('waker.js');
      waker.onmessage = ({ data }) => data === waits && wakeUp();
    }

    function sleepUntil(deadline) {
      if (!slept) {
        slept = true;
        performance.mark('quorbinex:first-sleep');
      }
      beforeWait();
      const wait = ++waits;
      return new Promise((resolve) => {
        let done = false;
        const finish = interruptible(() => {
          done = true;
          resolve();
        });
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
        wake();
      });
    }

    return { now, interrupted, interruptWait, interruptible, shown, breathe, timing, startWaker, sleepUntil };
  }

  return { clock };
})();
