// A room server on socket.io 2.5.1 over TLS on 127.0.0.1 whose answers the test scripts.
// Usage (from the harness folder tests/peers): node scripted-room-server.js --certs=DIR
// Every event a client sends is reported as {"event":"request","name":...,"args":[...],"ack":bool}
// (args as JSON, so the test sees the exact wire types). Commands on stdin, one a line:
//   answer NAME JSON   answer the next requests NAME with the elements of the JSON array
//   never NAME         never answer NAME
//   emit NAME JSON     send event NAME to every client, the elements of the JSON array as its arguments
//   relay NAME EVENT JSON   after answering each request NAME, send EVENT with those arguments to
//                      every client of the room (the way the room spreads a teacher's activity)
// Drill room and self-study room tests:
//   late NAME MS JSON  answer the next requests NAME with the elements of the JSON array, MS
//                      milliseconds after they arrive
// A request with no scripted answer is answered with {"success":true,"data":{}}.
'use strict';
const path = require('path');
const https = require('https');
const harness = process.cwd();
const { tlsOptions, report, onCommands, arg } = require(path.join(harness, 'common.js'));
const socketio = require(require.resolve('socket.io', { paths: [harness] }));

const server = https.createServer(tlsOptions(arg('certs')));
const io = socketio(server, { pingInterval: 25000, pingTimeout: 5000, serveClient: false, transports: ['websocket'] });
const answers = new Map();
const relays = new Map();

io.of('/').on('connection', (socket) => {
  report('connection', { id: socket.id });
  socket.use((packet, next) => {
    const last = packet[packet.length - 1];
    const ack = typeof last === 'function' ? last : null;
    const args = packet.slice(1, ack ? -1 : undefined);
    report('request', { name: packet[0], args, ack: ack !== null });
    if (ack) {
      const script = answers.get(packet[0]) || { kind: 'answer', args: [{ success: true, data: {} }] };
      if (script.kind === 'late') {
        setTimeout(() => ack(...script.args), script.delayMs);
      } else if (script.kind !== 'never') {
        ack(...script.args);
      }
    }
    const relay = relays.get(packet[0]);
    if (relay) {
      io.of('/').emit(relay.event, ...relay.args);
      report('relayed', { name: packet[0], event: relay.event });
    }
    next();
  });
});

onCommands((line) => {
  const [command, name, ...rest] = line.split(' ');
  if (command === 'emit') {
    const args = rest.length ? JSON.parse(rest.join(' ')) : [];
    io.of('/').emit(name, ...args);
    report('emitted', { name });
    return;
  }
  if (command === 'relay') {
    const [event, ...json] = rest;
    relays.set(name, { event, args: json.length ? JSON.parse(json.join(' ')) : [] });
    report('scripted', { name });
    return;
  }
  // Drill room and self-study room tests: a late answer.
  if (command === 'late') {
    const [delayMs, ...json] = rest;
    answers.set(name, { kind: 'late', delayMs: Number(delayMs), args: json.length ? JSON.parse(json.join(' ')) : [] });
    report('scripted', { name });
    return;
  }
  const args = rest.length ? JSON.parse(rest.join(' ')) : [];
  answers.set(name, { kind: command, args });
  report('scripted', { name });
});

server.listen(0, '127.0.0.1', () => report('listening', { port: server.address().port }));
