// A socket.io 2.5.1 server on 127.0.0.1 over TLS for the client's interoperation tests.
// Usage: node sio2-server.js --certs=DIR [--pingInterval=ms] [--pingTimeout=ms] [--cert=server]
//        [--port=N]
// Commands on stdin: down (drop every connection and stop listening), up (listen again on the
// same port), mute (stop answering the heartbeat of current connections), deaf (keep answering
// it but let the server's own ping time-out end current connections), shutdown (io.close(),
// then exit).
// Namespaces "/" and "/chat" take the events below; "/refused" refuses every connection.
'use strict';
const https = require('https');
const { tlsOptions, report, onCommands, arg } = require('./common');

const server = https.createServer(tlsOptions(arg('certs'), arg('cert', 'server')));
const io = require('socket.io')(server, {
  pingInterval: Number(arg('pingInterval', 25000)),
  pingTimeout: Number(arg('pingTimeout', 5000)),
  serveClient: false,
  transports: ['websocket'],
});

const received = [];
const rawSockets = new Set();
server.on('secureConnection', (s) => {
  rawSockets.add(s);
  s.on('close', () => rawSockets.delete(s));
});

function bind(nsp) {
  nsp.on('connection', (socket) => {
    report('connection', { nsp: nsp.name, query: socket.handshake.query, agent: socket.handshake.headers['user-agent'] || '', marker: socket.handshake.headers['x-yq-test'] || '' });
    socket.on('echo', (...args) => {
      const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
      if (ack) ack(...args);
    });
    socket.on('record', (value) => received.push(value));
    socket.on('report', (ack) => ack(received));
    socket.on('ignore', () => {});
    socket.on('push', (name, ...payload) => socket.emit(name, ...payload));
    socket.on('ask', (name, ...payload) => {
      socket.emit(name, ...payload, (...answer) => socket.emit('answered', ...answer));
    });
    socket.on('push-binary', () => {
      socket.emit('binary', Buffer.from([0, 4, 255, 1]), { nested: [Buffer.from('xyz')] });
    });
    socket.on('kick', () => socket.disconnect(true));
    // Ends this namespace only; the connection and the other namespaces stay.
    socket.on('leave', () => socket.disconnect());
    socket.on('disconnect', (reason) => report('disconnect', { nsp: nsp.name, reason }));
  });
}
bind(io.of('/'));
bind(io.of('/chat'));
// The refusal comes a little later than the connect: a client sets its error handler once its
// namespace socket is made, and that socket asks to connect as it is made.
io.of('/refused').use((socket, next) => {
  report('refused', { nsp: '/refused' });
  setTimeout(() => next(new Error('not for you')), 300);
});

let port = Number(arg('port', 0));
function listen() {
  server.listen(port, '127.0.0.1', () => {
    port = server.address().port;
    report('listening', { port });
  });
}

onCommands((line) => {
  if (line === 'down') {
    server.close();
    for (const s of rawSockets) s.destroy();
    report('down');
  } else if (line === 'up') {
    listen();
  } else if (line === 'mute') {
    for (const id of Object.keys(io.eio.clients)) {
      const conn = io.eio.clients[id];
      const send = conn.sendPacket.bind(conn);
      conn.sendPacket = (type, ...rest) => { if (type !== 'pong') send(type, ...rest); };
    }
    report('muted');
  } else if (line === 'deaf') {
    for (const id of Object.keys(io.eio.clients)) io.eio.clients[id].setPingTimeout = () => {};
    report('deaf');
  } else if (line === 'shutdown') {
    io.close(() => process.exit(0));
    // A connection that does not end by itself does not hold the exit for long.
    setTimeout(() => process.exit(0), 1000).unref();
    report('shutting-down');
  }
});
listen();
