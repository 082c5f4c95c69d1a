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
// Answers that come when the test says:
//   hold NAME          leave the next requests NAME unanswered until a release
//   release NAME JSON  answer the held requests NAME, and the next ones, with the elements of
//                      the JSON array
// A request with no scripted answer is answered with {"success":true,"data":{}}.
// The local run (not the wire tests): --teacher=DIR loads the scripted teacher DIR/teacher.js,
// which answers the lesson road and plays DIR/scenes (--scenes=a,b or YQ_LOCAL_SCENES picks them;
// --pace=F or YQ_LOCAL_PACE scales their numeric waits);
// a script above still answers first. Its command: play NAME.
// Connection tests:
//   down / up          stop listening and drop every connection / listen again on the same port
// Answer machine rounds:
//   quiz SEQ [JSON]    from here on the server runs answer-machine rounds itself, numbering sets
//                      from SEQ: "start_question" is answered with the set's seq and spread to
//                      the room; "submit_question" is graded against the teacher's normOptions
//                      (a second submission of a client is refused with "question_submitted"),
//                      and the set's statistics go to the client that started it as a
//                      "submit_question" event; "question_stat" is answered with them.
//                      "end_question", "publish_question_answer", "hide_question_answer" and
//                      "clear_question" of a known set are acknowledged and spread to the room.
//                      A set the room or one client is sent ("emit start_question", or the
//                      scripted teacher's own emit) is kept as well, so that the answers to it are
//                      graded. The optional JSON array holds one object whose "firstIndex" (0 by
//                      default) numbers the questions of the sets the server starts from it.
//                      A "late" script for one of these requests delays the quiz's own answer.
'use strict';
const path = require('path');
const https = require('https');
const harness = process.cwd();
const { tlsOptions, report, onCommands, arg } = require(path.join(harness, 'common.js'));
const socketio = require(require.resolve('socket.io', { paths: [harness] }));

const server = https.createServer(tlsOptions(arg('certs')));
let scriptedTeacher = null;
const rawSockets = new Set();
server.on('secureConnection', (s) => {
  rawSockets.add(s);
  s.on('close', () => rawSockets.delete(s));
});
const io = socketio(server, { pingInterval: 25000, pingTimeout: 5000, serveClient: false, transports: ['websocket'] });
const answers = new Map();
const relays = new Map();
// Answer machine rounds (command quiz): the next seq and the sets by seq.
let quiz = null;

function quizStatistics(set) {
  const students = Object.keys(io.of('/').connected).filter((id) => id !== set.teacher).length;
  const submitted = set.submitted.size;
  const results = set.questions.map((q) => {
    const stat = {};
    for (const option of q.options) stat[option] = 0;
    let complete = 0;
    let correct = 0;
    for (const answer of set.submitted.values()) {
      const given = answer.find((a) => a.index === q.index);
      if (!given) continue;
      complete += 1;
      for (const option of given.resultOptions) stat[option] = (stat[option] || 0) + 1;
      if (given.correct) correct += 1;
    }
    return { index: q.index, type: q.type, options: q.options, normOptions: q.normOptions, completeStuCount: complete,
             correctRate: complete ? Math.round((100 * correct) / complete) : 0, questionOptionStat: stat };
  });
  return { stuCount: students, activeSubmitStuCount: submitted,
           activeSubmitRate: students ? Math.round((100 * submitted) / students) : 0, questionStatResults: results };
}

// Grades and records one client's answers to a set, and tells the set's teacher.
function quizSubmit(set, seq, who, results) {
  const graded = (results || []).map((r) => {
    const question = set.questions.find((q) => q.index === r.index);
    const norm = question ? question.normOptions : [];
    const correct = norm.length === r.resultOptions.length && norm.every((o) => r.resultOptions.includes(o));
    return { index: r.index, resultOptions: r.resultOptions, correct };
  });
  set.submitted.set(who, graded);
  const teacher = set.teacher && io.of('/').connected[set.teacher];
  if (teacher) teacher.emit('submit_question', { seq, questionStat: quizStatistics(set) });
  return graded;
}

// Keeps a set under its seq; its questions keep their own indexes.
function quizKeep(seq, teacher, category, questionInfos) {
  const questions = (questionInfos || []).map((q) => ({ index: q.index, type: q.type, options: q.options || [],
                                                        normOptions: q.normOptions || [] }));
  const set = { teacher, category, questions, submitted: new Map() };
  quiz.sets.set(seq, set);
  return set;
}

// The set actions a teacher takes: acknowledged and spread to the room.
function quizSetAction(name, seq, set) {
  if (name === 'publish_question_answer') {
    io.of('/').emit(name, { seq, category: set.category, questionCount: set.questions.length, questionInfos: set.questions });
  } else {
    io.of('/').emit(name, seq);
  }
  if (name === 'clear_question') quiz.sets.delete(seq);
}

// Handles a request of an answer-machine round; false for requests it leaves to the scripts.
function quizRequest(socket, name, args, ack) {
  if (!quiz || !ack) return false;
  if (name === 'start_question') {
    const seq = quiz.next++;
    const infos = (args[0].questionInfos || []).map((q, i) => ({ index: i + quiz.firstIndex, ...q }));
    const set = quizKeep(seq, socket.id, args[0].category, infos);
    ack({ success: true, data: { seq } });
    io.of('/').emit('start_question', { seq, category: args[0].category, questionCount: set.questions.length,
                                        questionInfos: set.questions });
    return true;
  }
  if (name === 'submit_question') {
    const set = quiz.sets.get(args[1]);
    if (!set) { ack({ success: false, desc: 'question_not_found' }); return true; }
    if (set.submitted.has(socket.id)) { ack({ success: false, desc: 'question_submitted' }); return true; }
    const graded = quizSubmit(set, args[1], socket.id, args[0].submitResults);
    ack({ success: true, data: { desc: 'submitted', questionProofResults: graded.map((g) => ({ index: g.index, correct: g.correct, awardCoin: g.correct ? 1 : 0 })) } });
    return true;
  }
  if (name === 'question_stat') {
    const set = quiz.sets.get(args[0].seq);
    ack(set ? { success: true, data: quizStatistics(set) } : { success: false, desc: 'question_not_found' });
    return true;
  }
  if (['end_question', 'publish_question_answer', 'hide_question_answer', 'clear_question'].includes(name)) {
    const set = quiz.sets.get(args[0]);
    if (!set) { ack({ success: false, desc: 'question_not_found' }); return true; }
    ack({ success: true, data: args[0] });
    quizSetAction(name, args[0], set);
    return true;
  }
  return false;
}

io.of('/').on('connection', (socket) => {
  report('connection', { id: socket.id });
  // A set sent to one client (the local run's scripted teacher does so) is kept in quiz mode too.
  const emitToClient = socket.emit.bind(socket);
  socket.emit = (name, ...args) => {
    if (quiz && name === 'start_question' && args[0] && args[0].seq > 0)
      quizKeep(args[0].seq, null, args[0].category, args[0].questionInfos);
    return emitToClient(name, ...args);
  };
  if (scriptedTeacher) scriptedTeacher.connection(socket);
  socket.use((packet, next) => {
    const last = packet[packet.length - 1];
    const ack = typeof last === 'function' ? last : null;
    const args = packet.slice(1, ack ? -1 : undefined);
    report('request', { name: packet[0], args, ack: ack !== null });
    // A late script delays the quiz's own answer too.
    const scripted = answers.get(packet[0]);
    const quizAck = ack && scripted && scripted.kind === 'late' ? (...r) => setTimeout(() => ack(...r), scripted.delayMs) : ack;
    if (quizRequest(socket, packet[0], args, quizAck)) {
      // The quiz answered it; the scripted teacher still sees it (its waits and relays).
      if (scriptedTeacher !== null) scriptedTeacher.request(socket, packet[0], args, null, true);
      next();
      return;
    }
    const taught = scriptedTeacher !== null && scriptedTeacher.request(socket, packet[0], args, ack, scripted !== undefined);
    if (ack && !taught) {
      const script = scripted || { kind: 'answer', args: [{ success: true, data: {} }] };
      if (script.kind === 'late') {
        setTimeout(() => ack(...script.args), script.delayMs);
      } else if (script.kind === 'hold') {
        script.held.push(ack);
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

let port = 0;
function listen() {
  server.listen(port, '127.0.0.1', () => {
    port = server.address().port;
    report('listening', { port });
  });
}

function command(line) {
  if (scriptedTeacher && scriptedTeacher.command(line)) return;
  const [command, name, ...rest] = line.split(' ');
  if (command === 'down') {
    server.close();
    for (const s of rawSockets) s.destroy();
    report('scripted', { name: 'down' });
    return;
  }
  if (command === 'up') {
    listen();
    report('scripted', { name: 'up' });
    return;
  }
  if (command === 'emit') {
    const args = rest.length ? JSON.parse(rest.join(' ')) : [];
    if (quiz && name === 'start_question' && args[0] && args[0].seq > 0)
      quizKeep(args[0].seq, null, args[0].category, args[0].questionInfos);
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
  if (command === 'hold') {
    answers.set(name, { kind: 'hold', held: [] });
    report('scripted', { name });
    return;
  }
  if (command === 'release') {
    const args = rest.length ? JSON.parse(rest.join(' ')) : [];
    const script = answers.get(name);
    answers.set(name, { kind: 'answer', args });
    for (const ack of script && script.kind === 'hold' ? script.held : []) ack(...args);
    report('scripted', { name });
    return;
  }
  if (command === 'quiz') {
    const options = (rest.length ? JSON.parse(rest.join(' ')) : [])[0] || {};
    quiz = { next: Number(name), sets: new Map(), firstIndex: options.firstIndex || 0 };
    report('scripted', { name: 'quiz' });
    return;
  }
  const args = rest.length ? JSON.parse(rest.join(' ')) : [];
  answers.set(name, { kind: command, args });
  report('scripted', { name });
}
onCommands(command);

const teacherDir = arg('teacher');
if (teacherDir) {
  try {
    scriptedTeacher = require(path.resolve(teacherDir, 'teacher.js')).create({
      dir: path.resolve(teacherDir), io, report, serverCommand: command,
      scenes: arg('scenes', process.env.YQ_LOCAL_SCENES), pace: arg('pace', process.env.YQ_LOCAL_PACE),
    });
  } catch (e) {
    // A scene or lesson file that does not load is refused: the server does not start.
    report('teacher-error', { error: e.message });
    process.stderr.write(`scripted teacher: ${e.message}\n`);
    process.exit(1);
  }
}
listen();
