// Writes packets.json: the chat-sized and whiteboard-sized event frames both codec benchmarks use.
// Deterministic, so the committed file can be made again: node make-packets.js > packets.json
'use strict';
let seed = 7;
const rnd = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };

const chat = ['chat_message', {
  userId: '1234567890', name: 'Student Name', role: 'STUDENT', content: 'Teacher, I have a question about page 3 \u4f60\u597d',
  time: 1700000000123, groupId: 12, msgType: 'TEXT', seq: 42,
}];

const points = [];
for (let i = 0; i < 320; i += 1) points.push([Math.round(rnd() * 19200) / 10, Math.round(rnd() * 10800) / 10, Math.round(rnd() * 100) / 100, 1700000000000 + i * 8]);
const whiteboard = ['whiteboard_data', {
  type: 'stroke', pageId: 'p-0003', lesHash: 'a5f1c2e9b7d04b1e', userId: '1234567890', color: '#FF3B30', width: 3.5, tool: 'pen',
  points, seq: 1001,
}];

const frame = (args, id) => '42' + (id === undefined ? '' : String(id)) + JSON.stringify(args);
process.stdout.write(JSON.stringify({ chat: frame(chat, 17), whiteboard: frame(whiteboard) }, null, 1) + '\n');
