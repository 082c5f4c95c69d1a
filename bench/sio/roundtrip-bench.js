// The npm socket.io-client 2.x doing what sio_roundtrip_bench does: "echo" emits with a chat-sized
// argument, 1 or N kept in flight (a new emit as each acknowledgement arrives), against the same
// socket.io 2.5.1 test server over TLS (trusting a test authority made for the run; verification
// stays on). Prints round trips per second and the p50/p99 emit-to-acknowledgement times.
// Run: node bench/sio/roundtrip-bench.js [seconds] [in flight]
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const peers = path.join(__dirname, '..', '..', 'tests', 'peers');
const io = require(require.resolve('socket.io-client', { paths: [peers] }));
const seconds = Number(process.argv[2] || 3);
const inFlight = Math.max(1, Number(process.argv[3] || 1));

const certs = fs.mkdtempSync(path.join(os.tmpdir(), 'sio-bench-'));
execFileSync('bash', [path.join(peers, 'make-test-ca.sh'), certs]);
const server = spawn('node', [path.join(peers, 'sio2-server.js'), `--certs=${certs}`], { stdio: ['pipe', 'pipe', 'inherit'] });

let buffered = '';
server.stdout.on('data', (chunk) => {
  buffered += chunk;
  const nl = buffered.indexOf('\n');
  if (nl < 0 || !buffered.startsWith('{"event":"listening"')) return;
  const { port } = JSON.parse(buffered.slice(0, nl));
  buffered = '\0';
  run(port);
});

function run(port) {
  const socket = io(`https://127.0.0.1:${port}`, { transports: ['websocket'], ca: fs.readFileSync(path.join(certs, 'ca.pem')) });
  const arg = { userId: '1234567890', name: 'Student Name', content: 'Teacher, I have a question about page 3', time: 1700000000123, seq: 42 };
  socket.on('connect', () => {
    let n = 0;
    let done = false;
    const micros = [];
    const start = process.hrtime.bigint();
    const end = start + BigInt(Math.round(seconds * 1e9));
    const finish = () => {
      done = true;
      const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
      micros.sort((a, b) => a - b);
      const p50 = micros[Math.floor(micros.length / 2)];
      const p99 = micros[Math.min(micros.length - 1, Math.floor(micros.length * 99 / 100))];
      console.log(`AckRoundTrip/in_flight:${inFlight} (socket.io-client ${require(require.resolve('socket.io-client/package.json', { paths: [peers] })).version})`,
        `${Math.round(n / elapsed)} round trips/s over ${n} round trips, p50_us=${p50.toFixed(1)} p99_us=${p99.toFixed(1)}`);
      socket.close();
      server.stdin.end();
      fs.rmSync(certs, { recursive: true, force: true });
    };
    const next = () => {
      if (done) return;
      if (process.hrtime.bigint() >= end) { finish(); return; }
      const sent = process.hrtime.bigint();
      socket.emit('echo', arg, () => {
        micros.push(Number(process.hrtime.bigint() - sent) / 1e3);
        n += 1;
        next();
      });
    };
    for (let i = 0; i < inFlight; i += 1) next();
  });
  socket.on('connect_error', (e) => { console.error('connect_error', e.message); process.exit(1); });
}
