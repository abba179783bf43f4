// The speaker's end on the audio thread: plays the buffers the page sends, in order, and asks
// for the next each time it has played one, so the page stays a fixed number of buffers ahead.
// Should a buffer come late, silence fills the gap.
'use strict';

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.buffers = [];
    this.offset = 0;
    this.port.onmessage = (event) => this.buffers.push(event.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.buffers.length > 0) {
      const head = this.buffers[0];
      const count = Math.min(out.length - filled, head.length - this.offset);
      out.set(head.subarray(this.offset, this.offset + count), filled);
      filled += count;
      this.offset += count;
      if (this.offset === head.length) {
        this.buffers.shift();
        this.offset = 0;
        this.port.postMessage(null);
      }
    }
    return true;
  }
}

registerProcessor('quorbinex-speaker', SpeakerProcessor);
