// A socket.io 4.8 server on 127.0.0.1 over TLS: the client must fail against it without hanging.
// Usage: node sio4-server.js --certs=DIR
'use strict';
const https = require('https');
const { Server } = require('socket.io-v4');
const { tlsOptions, report, onCommands } = require('./common');
const { arg } = require('./common');

const server = https.createServer(tlsOptions(arg('certs')));
const io = new Server(server, {
  pingInterval: 300,
  pingTimeout: 300,
  connectTimeout: 1000,
  transports: ['websocket'],
});
io.on('connection', (socket) => {
  report('connection', { nsp: socket.nsp.name });
  socket.on('echo', (...args) => { const ack = args.pop(); if (typeof ack === 'function') ack(...args); });
});
io.engine.on('connection', (conn) => {
  report('engine-connection', { protocol: conn.protocol });
  conn.on('close', (reason) => report('engine-close', { reason }));
});
onCommands(() => {});
server.listen(0, '127.0.0.1', () => report('listening', { port: server.address().port }));
