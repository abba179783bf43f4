// Resuming, on the page's side of the browser's database (resume.js): the live game kept as it is
// recorded, and the game a page that is gone kept, looked for while the game loads and offered at
// the next start.
'use strict';

globalThis.QuorbinexKeptGame = (() => {
  let kept = null;
  // The kept game being resumed, forgotten once this one goes on from it.
  let resumedFrom = null;
  let keepingRefused = false;
  // The kept game found at the start, and the search for it, started while the game loads so
  // that no start waits for it.
  let storedKey = null;
  let looked = null;

  function say(sentence, ...detail) {
    if (detail.length > 0) console.warn(...detail);
    QuorbinexStatus.kept(sentence);
  }

  function keepingFailed(error) {
    kept = null;
    if (keepingRefused) return;
    keepingRefused = true;
    say('The page cannot keep this game for resuming: the browser refused it storage.', error);
  }

  function forgetStored() {
    QuorbinexResume.forget(storedKey).catch((error) => console.warn('the kept game:', error));
  }

  // The record is a live game's from here on: `whole()` gives it so far.
  function recordLive(whole) {
    if (kept || keepingRefused) return;
    try {
      kept = QuorbinexResume.keep({ whole, replacing: resumedFrom, refused: keepingFailed });
    } catch (error) {
      keepingFailed(error);
    }
    resumedFrom = null;
  }

  // A line more of the live game's record.
  function add(line) {
    if (kept) kept.add(line);
  }

  // The game is over, or another begins: it is kept no more.
  function stop() {
    const stopping = kept;
    kept = null;
    stopping?.stop().catch((error) => console.warn('the kept game:', error));
  }

  function look() {
    looked = QuorbinexResume.findKept(QuorbinexKeyTable.longestReplayBytes);
    looked.catch(() => {});  // said when the game asks for it
  }

  // The kept game of a page that is gone, to offer: { length, bytes } (resume.js), or null; one
  // that cannot be read back is forgotten, with a sentence.
  async function found() {
    let game;
    try {
      game = await looked;
    } catch (error) {
      keepingFailed(error);
      return null;
    }
    if (!game) return null;
    storedKey = game.key;
    if (game.problem) {
      refused(game.problem);
      return null;
    }
    return game;
  }

  // Resolves to whether the player resumes the game found, which is forgotten otherwise.
  async function offer(at) {
    const resume = await QuorbinexStatus.offerResume(at);
    if (resume) {
      resumedFrom = storedKey;
    } else {
      forgetStored();
    }
    return resume;
  }

  // The game found cannot be resumed (`why`, from the game).
  function refused(why) {
    say(`The game kept from last time cannot be resumed (${why}), so a new game starts.`);
    forgetStored();
  }

  return { look, found, offer, refused, recordLive, add, stop };
})();
