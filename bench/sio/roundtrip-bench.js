// The npm socket.io-client 2.x doing what sio_roundtrip_bench does: sequential "echo" emits with a
// chat-sized argument, each waiting for its acknowledgement, against the same socket.io 2.5.1
// test server over TLS (trusting a test authority made for the run; verification stays on).
// Run: node bench/sio/roundtrip-bench.js [seconds]
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const peers = path.join(__dirname, '..', '..', 'tests', 'peers');
const io = require(require.resolve('socket.io-client', { paths: [peers] }));
const seconds = Number(process.argv[2] || 3);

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
    const start = process.hrtime.bigint();
    const end = start + BigInt(Math.round(seconds * 1e9));
    const next = () => {
      if (process.hrtime.bigint() >= end) {
        const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
        console.log(`AckRoundTrip (socket.io-client ${require(require.resolve('socket.io-client/package.json', { paths: [peers] })).version})`,
          `${Math.round(n / elapsed)} round trips/s over ${n} round trips`);
        socket.close();
        server.stdin.end();
        fs.rmSync(certs, { recursive: true, force: true });
        return;
      }
      socket.emit('echo', arg, () => { n += 1; next(); });
    };
    next();
  });
  socket.on('connect_error', (e) => { console.error('connect_error', e.message); process.exit(1); });
}
