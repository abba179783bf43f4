// The end of the game's waits, kept off the page's main thread. Timers count whole
// milliseconds, so a wait that is to end on time, frame after frame, ends with a short busy wait
// under a millisecond; here it leaves the page's own work (its keys, its painting) free.
'use strict';

onmessage = ({ data: [ms, wait] }) => {
  const end = performance.now() + ms;
  const finish = () => {
    while (performance.now() < end) {
      // The rest of the wait, under a millisecond.
    }
    postMessage(wait);
  };
  if (ms >= 1) {
    setTimeout(finish, Math.floor(ms));
  } else {
    finish();
  }
};
