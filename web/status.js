// The page's words around the picture, one plain sentence each: the notice under it (its first
// words, then what a replay or a resumed game says), the offer of a kept game and the line about
// it, the end's and the failure's lines, the new version's; and what the screen shows, in words
// a screen reader says when they change. The picture is fitted again whenever the words change,
// since they take room beside or below it.
'use strict';

globalThis.QuorbinexStatus = (() => {
  const page = document.getElementById('page');
  const canvas = document.getElementById('screen');
  const side = document.getElementById('side');
  const notice = document.getElementById('notice');
  const endedLine = document.getElementById('ended');
  const failedLine = document.getElementById('failed');
  const newGameLine = document.getElementById('new-game');
  const keptLine = document.getElementById('kept');
  const noticeWords = notice.textContent;

  // The words as they stand once the game has ended, for the layout to keep room for them.
  // The end shows its line and the new game's control, and may leave the notice and the touch
  // controls.
  function asAtTheEnd() {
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

  // The notice keeps its room when it has gone, so that the picture stays where it is.
  function noticeGone() {
    notice.style.visibility = 'hidden';
  }

  // The notice's first words again, gone already once the sound plays (`sounding`).
  function playing(sounding) {
    notice.textContent = noticeWords;
    if (sounding) noticeGone();
  }

  // Where the game stands, kept from last time, until a key plays on.
  function standing(at) {
    performance.mark('quorbinex:standing');
    notice.textContent = `The game stands at ${at}, where it was left: any key plays on.`;
    notice.style.visibility = '';
  }

  function watchingReplay() {
    notice.textContent = 'Watching: Space pauses, arrows seek, Enter plays from here.';
  }

  // A sentence more after the notice's (what the game says of a replay).
  function noted(sentence) {
    notice.textContent += ` ${sentence}`;
  }

  // The kept game to resume from `at`, or not: resolves to the player's choice, and gives the
  // focus back to the game.
  function offerResume(at) {
    const resumeOffer = document.getElementById('resume-offer');
    const resumeButton = document.getElementById('resume');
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
        answer(resume);
      };
      resumeButton.onclick = () => chosen(true);
      document.getElementById('start-anew').onclick = () => chosen(false);
    });
  }

  // About the game kept for resuming.
  function kept(sentence) {
    keptLine.textContent = sentence;
    keptLine.hidden = false;
    refit();
  }

  // The last picture stays, with a line under it; tests read the status from its
  // data-exit-status.
  function ended(status) {
    notice.hidden = true;
    endedLine.dataset.exitStatus = String(status);
    endedLine.hidden = false;
    QuorbinexNewGame.offer();
    refit();
  }

  function failed(sentence) {
    notice.hidden = true;
    failedLine.textContent = sentence;
    failedLine.hidden = false;
    if (page.dataset.unserved === undefined) QuorbinexNewGame.offer();
    refit();
  }

  // From a file the game cannot load: the page is to show only the failure's sentence, nothing
  // that cannot work.
  function unserved() {
    page.dataset.unserved = '';
  }

  // A new game in this page: the words as they were at the start.
  function anew() {
    endedLine.hidden = true;
    failedLine.hidden = true;
    keptLine.hidden = true;
    notice.textContent = noticeWords;
    notice.style.visibility = '';
    notice.hidden = false;
    refit();
  }

  function updateReady() {
    document.getElementById('update').hidden = false;
    refit();
  }

  function announce(words) {
    document.getElementById('screen-words').textContent = words;
  }

  return {
    refit, noticeGone, playing, standing, watchingReplay, noted, offerResume, kept, ended, failed, unserved, anew,
    updateReady, announce,
  };
})();
