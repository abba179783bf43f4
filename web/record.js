// The run's record: its replay, which the game records as it goes (keys and the times its clock
// gave them) and hands to the page a line at a time, kept here outside the game's fixed memory;
// and its call trace, asked for with ?trace, which the tests compare with the simulator's. Both
// start again with each run from power-on.
'use strict';

globalThis.QuorbinexRecord = (() => {
  let replay = QuorbinexReplays.growingBytes();
  const traceWanted = new URLSearchParams(location.search).has('trace');
  const traceParts = [];

  return {
    add(line) {
      replay.add(line);
    },
    replay: () => replay.bytes(),
    traceWanted,
    traced(text) {
      traceParts.push(text);
    },
    trace: () => traceParts.join(''),
    restart() {
      replay = QuorbinexReplays.growingBytes();
      traceParts.length = 0;
    },
  };
})();
