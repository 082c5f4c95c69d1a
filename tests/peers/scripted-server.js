// A scripted engine.io server on `ws` over TLS, for what a real server never sends.
// Usage: node scripted-server.js --certs=DIR --scenario=NAME
// Scenarios:
//   nosid        handshake without a session id
//   oddping      handshake with "pingInterval" as text and a negative "pingTimeout"
//   silence      handshake, connect, then no answer to any ping
//   closepacket  handshake, connect, an engine.io close packet, then a close by the server
//   malformed    handshake, connect, a battery of broken frames, then "42["done"]"
//   halfclose    first session: handshake, connect, then a WebSocket close frame written
//                straight to the socket, which then reads nothing more (the close handshake
//                never completes); later sessions: handshake, connect
//   bigframe     first session: handshake, connect, one 100 MB text frame; later sessions:
//                handshake, connect, "42["small",1]"
//   binaryack    handshake, connect; an event with an acknowledgement id is answered by a binary
//                acknowledgement holding a placeholder that names no attachment, a good one and
//                a text, followed by its one attachment
// Every frame received from the client is reported as {"event":"frame",...}.
'use strict';
const https = require('https');
const { WebSocketServer } = require('ws');
const { tlsOptions, report, onCommands, arg } = require('./common');

const scenario = arg('scenario');
const server = https.createServer(tlsOptions(arg('certs')));
const wss = new WebSocketServer({ server, path: '/socket.io/' });
let sessions = 0;

function handshake(ws, fields) {
  ws.send('0' + JSON.stringify(Object.assign({ upgrades: [] }, fields)));
}

const malformed = [
  '',
  '4',
  '49["x"]',
  '45x-["x"]',
  '4599999999999-["x"]',
  '42abc["x"]',
  '42[',
  '42' + '['.repeat(200000),
  '42' + '['.repeat(5000) + ']'.repeat(5000),
  '42["ev",{"_placeholder":true,"num":7}]',
  '42["ev",{"_placeholder":"yes","num":0}]',
  '42/nowhere,["ev"]',
  '42[1,2,3]',
  '42{"not":"an array"}',
  '43',
  '4399["late"]',
  '44',
  '7garbage',
  '451-["bin",{"_placeholder":true,"num":0}]',
  '451-["bin2",{"_placeholder":true,"num":0}]',
  Buffer.from([4, 1, 2, 3]),
  Buffer.from([9, 9, 9]),
  Buffer.from([4, 5, 5]),
  '42["' + 'x'.repeat(1 << 20) + '"]',
];

wss.on('connection', (ws, req) => {
  sessions += 1;
  report('session', { count: sessions, url: req.url });
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? null : data.toString();
    report('frame', { text, binary: isBinary, session: sessions });
    if (text === '2' && scenario !== 'silence') ws.send('3');
    const asked = scenario === 'binaryack' && text !== null ? /^42(\d+)\[/.exec(text) : null;
    if (asked) {
      ws.send('461-' + asked[1] + '[{"_placeholder":true,"num":4},{"_placeholder":true,"num":0},"ok"]');
      ws.send(Buffer.from([4, 7, 8, 9]));
    }
  });
  ws.on('close', (code) => report('closed', { code }));
  switch (scenario) {
    case 'nosid':
      handshake(ws, { pingInterval: 1000, pingTimeout: 1000 });
      break;
    case 'oddping':
      handshake(ws, { sid: 's' + sessions, pingInterval: '100', pingTimeout: -5 });
      ws.send('40');
      break;
    case 'silence':
      handshake(ws, { sid: 's' + sessions, pingInterval: 100, pingTimeout: 200 });
      ws.send('40');
      break;
    case 'closepacket':
      handshake(ws, { sid: 's' + sessions, pingInterval: 10000, pingTimeout: 10000 });
      ws.send('40');
      ws.send('1');
      setTimeout(() => ws.close(1000), 300);
      break;
    case 'malformed':
      handshake(ws, { sid: 's' + sessions, pingInterval: 10000, pingTimeout: 10000 });
      ws.send('40');
      for (const frame of malformed) ws.send(frame);
      ws.send('451-["bin3",{"_placeholder":true,"num":0}]');
      ws.send(Buffer.from([4, 0, 1, 2]));
      ws.send('42["done",1]');
      break;
    case 'halfclose':
      handshake(ws, { sid: 's' + sessions, pingInterval: 10000, pingTimeout: 10000 });
      ws.send('40');
      if (sessions === 1) {
        setTimeout(() => {
          ws._socket.pause();
          ws._socket.write(Buffer.from([0x88, 0x02, 0x03, 0xe8]));
          report('half-closed');
        }, 100);
      }
      break;
    case 'bigframe':
      handshake(ws, { sid: 's' + sessions, pingInterval: 10000, pingTimeout: 10000 });
      ws.send('40');
      if (sessions === 1) {
        const big = Buffer.alloc(100 * 1000 * 1000, 'x');
        big.write('42["big","', 0);
        big.write('"]', big.length - 2);
        ws.send(big, { binary: false }, (err) => report('big-sent', { error: err ? String(err) : '' }));
      } else {
        ws.send('42["small",1]');
      }
      break;
    case 'binaryack':
      handshake(ws, { sid: 's' + sessions, pingInterval: 10000, pingTimeout: 10000 });
      ws.send('40');
      break;
    default:
      ws.close(1011);
  }
});

onCommands(() => {});
server.listen(0, '127.0.0.1', () => report('listening', { port: server.address().port }));
