// The npm socket.io-parser of the same protocol (3.4, socket.io 2.x) on the packets of
// sio_codec_bench: encode and decode rates. Run: node bench/sio/parser-bench.js [seconds]
'use strict';
const path = require('path');
const peers = path.join(__dirname, '..', '..', 'tests', 'peers');
const parser = require(require.resolve('socket.io-parser', { paths: [peers] }));
const packets = require('./packets.json');

const seconds = Number(process.argv[2] || 2);

function measure(fn) {
  for (let i = 0; i < 2000; i += 1) fn(); // warm up
  let n = 0;
  const start = process.hrtime.bigint();
  const limit = BigInt(Math.round(seconds * 1e9));
  let elapsed = 0n;
  while (elapsed < limit) {
    for (let i = 0; i < 200; i += 1) fn();
    n += 200;
    elapsed = process.hrtime.bigint() - start;
  }
  return n / (Number(elapsed) / 1e9);
}

console.log('benchmark                 items/s      MB/s');
for (const name of ['chat', 'whiteboard']) {
  // socket.io-parser reads the socket.io packet without the engine.io message prefix "4".
  const text = packets[name].slice(1);
  const decoder = new parser.Decoder();
  let last = null;
  decoder.on('decoded', (p) => { last = p; });
  const decodeRate = measure(() => decoder.add(text));
  const packet = { type: last.type, nsp: '/', data: last.data, id: last.id };
  const encoder = new parser.Encoder();
  let size = 0;
  const encodeRate = measure(() => encoder.encode(packet, (out) => { size = out[0].length; }));
  const row = (label, rate, bytes) => console.log(label.padEnd(24), String(Math.round(rate)).padStart(9), (rate * bytes / 1e6).toFixed(1).padStart(9));
  row(`Decode/${name}`, decodeRate, text.length + 1);
  row(`Encode/${name}`, encodeRate, size + 1);
}
