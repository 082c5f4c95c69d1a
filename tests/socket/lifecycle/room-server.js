// A room server on socket.io 2.5.1 over TLS on 127.0.0.1 for the room connection's tests.
// Usage (from the harness folder tests/peers): node room-server.js --certs=DIR
// Reports: listening, connection (with its query), event (name and arguments of every event a
// client sends), disconnect. Commands on stdin, one a line:
//   emit NAME JSON     send event NAME to every client, JSON (an array) as its arguments
//   flood N NAME       send event NAME N times to every client
//   error TEXT         send an error packet on "/" to every client
//   drop               cut every connection without a close handshake
//   down / up          stop listening (and drop) / listen again on the same port
//   kick               end every client's namespace from the server side
//   deafen             stop reading every connection (a close frame is never answered)
//   refuse / admit     refuse (with an error packet) or admit new clients on "/"
'use strict';
const path = require('path');
const https = require('https');
const harness = process.cwd();
const { tlsOptions, report, onCommands, arg } = require(path.join(harness, 'common.js'));
const socketio = require(require.resolve('socket.io', { paths: [harness] }));

const server = https.createServer(tlsOptions(arg('certs')));
const io = socketio(server, { pingInterval: 25000, pingTimeout: 5000, serveClient: false, transports: ['websocket'] });
const rawSockets = new Set();
server.on('secureConnection', (s) => {
  rawSockets.add(s);
  s.on('close', () => rawSockets.delete(s));
});

let refusing = false;
io.of('/').use((socket, next) => {
  if (!refusing) return next();
  report('refused', { query: socket.handshake.query });
  return next(new Error('not admitted'));
});

io.of('/').on('connection', (socket) => {
  report('connection', { id: socket.id, query: socket.handshake.query });
  socket.use((packet, next) => {
    const args = packet.slice(1).filter((a) => typeof a !== 'function');
    report('event', { id: socket.id, name: packet[0], args });
    const ack = packet[packet.length - 1];
    if (typeof ack === 'function') ack({ success: true, data: {} });
    next();
  });
  socket.on('disconnect', (reason) => report('disconnect', { id: socket.id, reason }));
});

function eachSocket(fn) {
  for (const id of Object.keys(io.of('/').connected)) fn(io.of('/').connected[id]);
}

let port = 0;
function listen() {
  if (server.listening) {
    report('listening', { port });
    return;
  }
  server.listen(port, '127.0.0.1', () => {
    port = server.address().port;
    report('listening', { port });
  });
}

onCommands((line) => {
  const [command, ...rest] = line.split(' ');
  if (command === 'emit') {
    const args = rest.length > 1 ? JSON.parse(rest.slice(1).join(' ')) : [];
    eachSocket((s) => s.emit(rest[0], ...args));
    report('emitted', { name: rest[0] });
  } else if (command === 'flood') {
    const n = Number(rest[0]);
    eachSocket((s) => { for (let i = 0; i < n; i += 1) s.emit(rest[1], { i, pad: 'x'.repeat(200) }); });
    report('flooded', { n });
  } else if (command === 'error') {
    eachSocket((s) => s.error(rest.join(' ')));
    report('errored');
  } else if (command === 'drop') {
    for (const s of rawSockets) s.destroy();
    report('dropped');
  } else if (command === 'down') {
    server.close();
    for (const s of rawSockets) s.destroy();
    report('down');
  } else if (command === 'up') {
    listen();
  } else if (command === 'refuse' || command === 'admit') {
    refusing = command === 'refuse';
    report(command);
  } else if (command === 'kick') {
    eachSocket((s) => s.disconnect(true));
    report('kicked');
  } else if (command === 'deafen') {
    for (const s of rawSockets) s.pause();
    report('deaf', { count: rawSockets.size });
  }
});
listen();
