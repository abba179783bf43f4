// The page's canvas, handed over by the page (picture.js), and the game's picture put on it here,
// off the main thread: each message a buffer of the whole picture's RGBA and the areas of it that
// are new, which go on the canvas at once (the browser shows the canvas as each message has been
// handled); the buffer goes back at the display's next frame, which the page paints at. Asked
// 'frame', the worker answers it at the display's next frame.
'use strict';

const width = 640;
const height = 480;
let view = null;

// A worker's animation frames come with its canvas's; where a browser gives none, about 60 a
// second.
const atNextFrame = self.requestAnimationFrame?.bind(self) ?? ((then) => setTimeout(then, 16));

onmessage = ({ data }) => {
  if (data === 'frame') {
    atNextFrame(() => postMessage('frame'));
    return;
  }
  if (data.canvas) {
    view = data.canvas.getContext('2d', data.attributes);
    return;
  }
  const { buffer, areas } = data;
  const image = new ImageData(new Uint8ClampedArray(buffer), width, height);
  for (let k = 0; k < areas.length; k += 4) {
    view.putImageData(image, 0, 0, areas[k], areas[k + 1], areas[k + 2], areas[k + 3]);
  }
  atNextFrame(() => postMessage(buffer, [buffer]));
};
