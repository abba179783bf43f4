// The game's sound through the speaker (speaker.js): started by the player's first key, click,
// tap or pad button, as browsers allow, and fed by the game once its runtime is ready.
'use strict';

globalThis.QuorbinexSound = (() => {
  // While `refused()` the sound does not start (the game is over).
  function sound({ refused }) {
    let audio = null;

    // The game renders the samples once both it and the speaker are there.
    function attach() {
      if (!audio || !QuorbinexGame.ready()) return;
      audio.attach({
        start: (sampleRate) => Module._web_audio_start(sampleRate),
        render(count) {
          const pointer = Module._web_audio_render(count);
          return pointer ? Module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count) : null;
        },
      });
    }

    function start() {
      if (audio || refused()) return;
      audio = QuorbinexSpeaker.open(QuorbinexStatus.noticeGone);
      if (!audio) {
        QuorbinexStatus.noticeGone();
        return;
      }
      if (document.hidden) audio.setHidden(true);
      attach();
    }
    window.addEventListener('pointerdown', start);

    return {
      start,
      attach,
      // The game plays a tone: 1 when the sound had been suspended for silence, else 0.
      wake: () => (audio && audio.wake() ? 1 : 0),
      setHidden(hidden) {
        if (audio) audio.setHidden(hidden);
      },
      stop() {
        if (!audio) return;
        audio.close();
        audio = null;
      },
      // Started, and not stopped since.
      started: () => audio !== null,
    };
  }

  return { sound };
})();
