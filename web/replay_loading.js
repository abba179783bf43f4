// A replay to watch instead of playing: ?replay=URL, or a file dropped on the page, which starts
// the page again with it. Its bytes stay as they are, so that the game reads (and refuses) them
// as the simulator would. Past the simulator's bound the rest is left unread: the game refuses it
// by its length.
'use strict';

globalThis.QuorbinexReplayLoading = (() => {
  const longestReplay = QuorbinexKeyTable.longestReplayBytes;
  // A server that sends nothing for this long has given up, or never will answer.
  const replayPatienceMs = 30000;
  // A game being played is not thrown away for a file dropped by mistake.
  const dropQuestion = 'Watch the dropped replay? The game you are playing ends.';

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
    const url = new URLSearchParams(location.search).get('replay');
    return url ? fetchReplay(url) : null;
  }

  // Resolves to the replay's bytes, or null when none was given; to undefined when it could not
  // be loaded, which `failed(sentence, error)` is told.
  function load(failed) {
    return loadReplay().catch((error) => {
      failed(error.cause === 'patience'
        ? `The replay did not come: its server sent nothing for ${replayPatienceMs / 1000} seconds.`
        : 'The replay could not be loaded.', error);
      return undefined;
    });
  }

  // A file dropped on the page is kept while the page starts again to watch it; the player is
  // asked first while `playing()`. `failed(sentence, error)` is told when it cannot be kept.
  function takeDrops({ playing, failed }) {
    window.addEventListener('dragover', (event) => event.preventDefault());
    window.addEventListener('drop', async (event) => {
      const file = event.dataTransfer?.files?.[0];
      if (!file) return;
      event.preventDefault();
      if (playing() && !confirm(dropQuestion)) return;
      try {
        await QuorbinexReplays.keepDropped(file.slice(0, longestReplay + 1));
      } catch (error) {
        failed('The page cannot keep the dropped replay: the browser refused it its storage.', error);
        return;
      }
      location.assign(QuorbinexNewGame.address);
    });
  }

  return { load, takeDrops };
})();
