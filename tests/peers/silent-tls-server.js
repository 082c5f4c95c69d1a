// A TLS server on 127.0.0.1 that completes the TLS handshake and then never answers: the
// WebSocket upgrade request gets no reply. Every accepted connection is reported.
// Usage: node silent-tls-server.js --certs=DIR
'use strict';
const tls = require('tls');
const { tlsOptions, report, onCommands, arg } = require('./common');

let accepted = 0;
const server = tls.createServer(tlsOptions(arg('certs')), (socket) => {
  accepted += 1;
  report('accepted', { count: accepted });
  socket.on('data', (chunk) => report('request', { bytes: chunk.length }));
  socket.on('error', () => {});
  socket.on('close', () => report('gone', { count: accepted }));
});
onCommands(() => {});
server.listen(0, '127.0.0.1', () => report('listening', { port: server.address().port }));
