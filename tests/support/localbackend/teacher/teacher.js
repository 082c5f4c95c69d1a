// The scripted teacher: the other side of the room for the local run. The room server loads it
// with --teacher=DIR (scripted-room-server.js). It keeps each lesson's phase from lesson.json,
// answers the lesson road for every client (init-connect, lecturer status, the roster, the group
// allocation, the phase requests), spreads the phase events to the lesson's other clients and
// plays the scenes of DIR/scenes to each client once its lesson has started. See the README,
// "The scripted teacher".
//
// Test equipment only: nothing here checks who is asking beyond matching a user of lesson.json.
'use strict';
const fs = require('fs');
const path = require('path');

const ROLES = ['STUDENT', 'TEACHER', 'TUTOR'];
const COMMANDS = ['answer', 'never', 'emit', 'relay', 'late', 'quiz'];
const STEP_KINDS = [...COMMANDS, 'wait', 'waitFor'];
const WAIT_FOR_DEFAULT_MS = 30000;
const STUDENT_START_DELAY_MS = 3000;
const SCENE_FILE = /^\d{2}-[A-Za-z0-9_-]+\.json$/;

// ---- scenes -----------------------------------------------------------------------------------

function isNameList(value) {
  return Array.isArray(value) && value.length > 0 && value.every((r) => ROLES.includes(r));
}

// Why one step is no step, or null.
function stepProblem(step) {
  if (!step || typeof step !== 'object' || Array.isArray(step)) return 'a step is an object';
  const kinds = Object.keys(step).filter((k) => STEP_KINDS.includes(k));
  if (kinds.length !== 1) return `a step has exactly one of ${STEP_KINDS.join(', ')}`;
  const kind = kinds[0];
  const allowed = {
    answer: ['args', 'byArg', 'cases'], never: [], emit: ['args'], relay: ['event', 'args'], late: ['ms', 'args'], quiz: [],
    wait: [], waitFor: ['timeoutMs', 'otherwise'],
  }[kind];
  const extra = Object.keys(step).filter((k) => k !== kind && !allowed.includes(k));
  if (extra.length) return `"${kind}" takes no ${extra.map((k) => `"${k}"`).join(', ')}`;
  const value = step[kind];
  const name = (v) => typeof v === 'string' && /^\S+$/.test(v);
  const number = (v) => typeof v === 'number' && Number.isFinite(v) && v >= 0;
  if ('args' in step && !Array.isArray(step.args)) return '"args" is an array';
  switch (kind) {
    case 'answer':
      if (!name(value)) return '"answer" names a request';
      if (!Array.isArray(step.args)) return '"answer" needs "args"';
      if ('byArg' in step || 'cases' in step) {
        if (!name(step.byArg)) return '"byArg" names a key of the request';
        const cases = step.cases;
        if (!cases || typeof cases !== 'object' || Array.isArray(cases) || !Object.values(cases).every(Array.isArray))
          return '"cases" maps values of "byArg" to answer arrays';
      }
      return null;
    case 'never':
    case 'emit':
    case 'waitFor':
      if (!name(value)) return `"${kind}" names ${kind === 'emit' ? 'an event' : 'a request'}`;
      if ('timeoutMs' in step && !(number(step.timeoutMs) && step.timeoutMs > 0)) return '"timeoutMs" is a positive number';
      if ('otherwise' in step) {
        if (!Array.isArray(step.otherwise) || !step.otherwise.length) return '"otherwise" lists the steps played on a time-out';
        for (let i = 0; i < step.otherwise.length; ++i) {
          const problem = stepProblem(step.otherwise[i]);
          if (problem) return `"otherwise" step ${i + 1}: ${problem}`;
        }
      }
      return null;
    case 'relay':
      if (!name(value) || !name(step.event)) return '"relay" names a request and its "event"';
      return null;
    case 'late':
      if (!name(value) || !number(step.ms)) return '"late" names a request and its "ms"';
      if (!Array.isArray(step.args)) return '"late" needs "args"';
      return null;
    case 'quiz':
      return Number.isInteger(value) && value >= 0 ? null : '"quiz" is the first set number';
    case 'wait':
      return number(value) || name(value) ? null
        : '"wait" is a number of milliseconds, or the key of the seconds in the last waited request';
    default:
      return 'unknown step';
  }
}

// Reads one scene file; throws an Error naming the file and the step at fault.
function loadScene(file) {
  const where = path.basename(file);
  if (!SCENE_FILE.test(where)) throw new Error(`${where}: a scene file is named NN-name.json`);
  let scene;
  try {
    scene = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    throw new Error(`${where}: not JSON (${e.message})`);
  }
  if (!scene || typeof scene !== 'object' || Array.isArray(scene)) throw new Error(`${where}: a scene is an object`);
  const extra = Object.keys(scene).filter((k) => !['scene', 'for', 'lessons', 'steps'].includes(k));
  if (extra.length) throw new Error(`${where}: unknown ${extra.map((k) => `"${k}"`).join(', ')}`);
  if (typeof scene.scene !== 'string' || !scene.scene) throw new Error(`${where}: "scene" is its name`);
  if (!isNameList(scene.for)) throw new Error(`${where}: "for" lists roles of ${ROLES.join(', ')}`);
  if ('lessons' in scene && !(Array.isArray(scene.lessons) && scene.lessons.length > 0
                              && scene.lessons.every((l) => Number.isInteger(l) && l > 0)))
    throw new Error(`${where}: "lessons" lists lesson ids`);
  if (!Array.isArray(scene.steps)) throw new Error(`${where}: "steps" is an array`);
  scene.steps.forEach((step, index) => {
    const problem = stepProblem(step);
    if (problem) throw new Error(`${where}: step ${index + 1}: ${problem}`);
  });
  return { file: where, name: scene.scene, for: scene.for, lessons: scene.lessons || null, steps: scene.steps };
}

// Every scene of a folder, in file-name order; throws at the first that does not load.
function loadScenes(folder) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder).filter((f) => f.endsWith('.json')).sort().map((f) => loadScene(path.join(folder, f)));
}

// Whether a scene was picked: by its name or its file name (without ".json").
function picked(scene, pick) {
  if (pick === null) return true;
  return pick.includes(scene.name) || pick.includes(scene.file.replace(/\.json$/, ''));
}

// A faster pace shortens no wait below this: the short waits give the client time to settle.
const PACE_FLOOR_MS = 2000;

// The pace of the scenes' own waits: a factor of their milliseconds (YQ_LOCAL_PACE; 1 when unset).
function parsePace(text) {
  if (text === undefined || text === null || text === '') return 1;
  const pace = Number(text);
  if (!/^\s*[0-9.eE+-]+\s*$/.test(String(text)) || !Number.isFinite(pace) || pace <= 0)
    throw new Error(`YQ_LOCAL_PACE "${text}" is not a positive number`);
  return pace;
}

function pacedMs(ms, pace) {
  return pace >= 1 ? ms * pace : Math.max(Math.min(ms, PACE_FLOOR_MS), ms * pace);
}

function parsePick(text) {
  if (text === undefined || text === null || text === '') return null;
  if (text === 'none') return [];
  return text.split(',').map((s) => s.trim()).filter(Boolean);
}

// Fills "$self", "$teacher", "$now", "$media" and "$rtmp" in a step's (or a lesson answer's)
// values: a string that is exactly "$now" becomes the number, the names inside longer strings
// their text.
function fill(value, vars) {
  if (typeof value === 'string') {
    if (value === '$now') return vars.now;
    return value.replace(/\$(self|teacher|now|media|rtmp)/g, (_, k) => String(vars[k] === undefined ? '' : vars[k]));
  }
  if (Array.isArray(value)) return value.map((v) => fill(v, vars));
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = fill(v, vars);
    return out;
  }
  return value;
}

// ---- lessons ----------------------------------------------------------------------------------

function readLessons(dir) {
  const data = JSON.parse(fs.readFileSync(path.join(dir, 'lesson.json'), 'utf8'));
  if (!Array.isArray(data.lessons) || !data.lessons.length) throw new Error('lesson.json: "lessons" lists the lessons');
  for (const lesson of data.lessons) {
    if (!/^[0-9a-f]{32}$/.test(String((lesson.rtcRoom || {}).appId))) throw new Error(`lesson.json: lesson ${lesson.lessonId}: "rtcRoom.appId" is 32 hex digits`);
    for (const [request, events] of Object.entries(lesson.roadEvents || {})) {
      if (!Array.isArray(events) || !events.every((e) => e && typeof e.event === 'string' && (e.args === undefined || Array.isArray(e.args))))
        throw new Error(`lesson.json: lesson ${lesson.lessonId}: "roadEvents.${request}" lists {"ms", "event", "args"}`);
    }
    for (const role of ROLES) {
      const first = (lesson.firstPhase || {})[role];
      if (!first || !first.progress || !first.realmStage) throw new Error(`lesson.json: lesson ${lesson.lessonId}: "firstPhase.${role}" has "progress" and "realmStage"`);
    }
  }
  return data.lessons;
}

function userRecord(user, extra = {}) {
  return Object.assign({
    userId: user.userId, name: user.name, avatar: '', role: user.role, roleName: user.role.toLowerCase(),
    groupSeq: user.groupSeq || 0, groupName: user.groupName || '', tutorId: user.tutorId || '', online: true,
    onMic: true, onVideo: true, onChat: true, robot: false, ua: 'QT_MAC', coinCount: 0,
    position: { position: '', ts: 0 }, praiseCountMap: { thumbUp: 0 },
  }, extra);
}

// ---- the teacher ------------------------------------------------------------------------------

/*
 * options: dir (the teacher folder), io (the socket.io server), report(event, fields) (room.log),
 * serverCommand(line) (the room server's own commands, for "quiz"), scenes (the YQ_LOCAL_SCENES pick),
 * pace (YQ_LOCAL_PACE: the factor of the numeric "wait" steps, shortening none below 2 s; waitFor
 * time-outs and the waits named after a request's seconds keep the client's time).
 */
function create(options) {
  const { dir, io, report, serverCommand } = options;
  const lessons = readLessons(dir);
  const scenes = loadScenes(path.join(dir, 'scenes'));
  const pick = parsePick(options.scenes);
  const pace = parsePace(options.pace);
  const rooms = new Map(); // lessonId -> { lesson, progress, realmStage, startedAt, sockets: Set, closeTimer }
  const clients = new Map(); // socket.id -> client

  function lessonOf(id) {
    return lessons.find((l) => String(l.lessonId) === String(id)) || null;
  }

  function roomOf(client) {
    let room = rooms.get(client.lesson.lessonId);
    if (!room) {
      const first = client.lesson.firstPhase[client.user.role] || client.lesson.firstPhase.STUDENT;
      room = { lesson: client.lesson, progress: first.progress, realmStage: first.realmStage, startedAt: 0,
               sockets: new Set(), timers: new Set() };
      if (room.realmStage === 'LESSON_STARTED') room.startedAt = Date.now();
      rooms.set(client.lesson.lessonId, room);
    }
    return room;
  }

  function later(room, ms, fn) {
    const timer = setTimeout(() => { room.timers.delete(timer); fn(); }, ms);
    room.timers.add(timer);
  }

  function teacherOf(lesson) {
    return lesson.users.find((u) => u.role === 'TEACHER') || { userId: '', name: '', role: 'TEACHER' };
  }

  function spread(room, except, event, ...args) {
    for (const id of room.sockets) {
      const other = io.of('/').connected[id];
      if (other && id !== except) other.emit(event, ...args);
    }
    report('teacher', { lesson: room.lesson.lessonId, spread: event });
  }

  function setPhase(room, progress, realmStage) {
    room.progress = progress;
    room.realmStage = realmStage;
    if (realmStage === 'LESSON_STARTED' && !room.startedAt) room.startedAt = Date.now();
    report('teacher', { lesson: room.lesson.lessonId, phase: progress, stage: realmStage });
    if (realmStage === 'LESSON_STARTED') {
      for (const id of room.sockets) {
        const client = clients.get(id);
        if (client && !client.scenesStarted) startScenes(client);
      }
    }
  }

  function closeRoom(room) {
    if (room.progress === 'CLOSE_LESSON') return;
    setPhase(room, 'CLOSE_LESSON', room.realmStage);
    spread(room, null, 'close_room', {});
  }

  // ---- the road's answers ----

  function initConnect(client) {
    const room = roomOf(client);
    const role = client.user.role;
    const teacherUp = room.progress === 'IN_LESSON';
    const data = {
      progress: room.progress, realmStage: room.realmStage, holderName: teacherOf(room.lesson).name,
      enterTime: Math.floor(Date.now() / 1000),
      rtcRoom: Object.assign({ uid: Number(client.user.userId) || 0 }, room.lesson.rtcRoom),
      onWallStudents: [],
      showStartBtn: (role === 'TEACHER' && teacherUp && room.realmStage === 'LESSON_NOT_START')
                    || (role === 'TUTOR' && room.progress === 'PRE_LESSON' && room.realmStage === 'LESSON_NOT_START'),
      showFinishBtn: role === 'TEACHER' && teacherUp && room.realmStage === 'LESSON_STARTED',
      // A started lesson with tutors can be handed over to them.
      showSwitchTutorBtn: role === 'TEACHER' && teacherUp && room.realmStage === 'LESSON_STARTED'
                          && room.lesson.users.some((u) => u.role === 'TUTOR'),
      flexibleRoom: false, onChat: true,
    };
    return { success: true, data };
  }

  function studentPage(lesson) {
    const groups = (lesson.groups || []).map((g) => ({
      seq: g.seq, name: g.name, aliasName: g.aliasName || g.name, onMic: true, onVideo: true, onChat: true,
      students: g.students.map((id) => lesson.users.find((u) => u.userId === id)).filter(Boolean)
        .map((u) => userRecord(u, { groupSeq: g.seq, groupName: g.name })),
    }));
    return { success: true, data: { currPageNum: 1, studentGroups: groups } };
  }

  function lecturerStatus(room) {
    const tutors = room.lesson.users.filter((u) => u.role === 'TUTOR').map((u) => userRecord(u));
    return { success: true, data: { time: Date.now(), teacherOnline: true, tutorOnline: tutors.length > 0,
                                    lecturerStartTime: room.startedAt, groupStudentCapacity: 6, tutors } };
  }

  // The road's own answer to a request, or undefined for one the teacher leaves alone.
  function roadAnswer(client, name) {
    const room = roomOf(client);
    const own = (room.lesson.answers || {})[name];
    if (own !== undefined) return fill(own, varsOf(client));
    switch (name) {
      case 'group_allocate_status':
        return { success: true, data: { showGroupPanel: false, openManualChooseGroup: false, groupStudentCapacity: 6 } };
      case 'init_connect':
        return initConnect(client);
      case 'lecturer_status':
        return lecturerStatus(room);
      case 'current_user_connect':
        return studentPage(room.lesson);
      case 'current_activity':
        return { success: true, data: {} };
      default:
        return undefined;
    }
  }

  // What a request does to the lesson, after its answer.
  function afterRequest(client, name, args) {
    const room = roomOf(client);
    // The lesson's own events after a road request, to the client that asked.
    for (const e of ((room.lesson.roadEvents || {})[name] || [])) {
      const vars = varsOf(client);
      later(room, e.ms || 0, () => { if (!client.gone) client.socket.emit(e.event, ...fill(e.args || [], vars)); });
    }
    switch (name) {
      case 'init_connect':
        // The scripted teacher is in the room: whoever else enters hears of it once.
        if (!client.entered && client.user.role !== 'TEACHER' && teacherOf(room.lesson).userId)
          client.socket.emit('user_connect', userRecord(teacherOf(room.lesson)));
        if (client.user.role === 'STUDENT' && !client.entered) {
          client.entered = true;
          if (room.realmStage !== 'LESSON_STARTED') {
            later(room, STUDENT_START_DELAY_MS, () => {
              if (room.realmStage === 'LESSON_STARTED' || room.progress === 'CLOSE_LESSON') return;
              setPhase(room, 'IN_LESSON', 'LESSON_STARTED');
              spread(room, null, 'start_lesson', {});
            });
          } else if (!client.scenesStarted) {
            startScenes(client);
          }
        } else if (!client.entered) {
          client.entered = true;
          if (room.realmStage === 'LESSON_STARTED' && !client.scenesStarted) startScenes(client);
        }
        break;
      case 'obtain_mastery':
        setPhase(room, 'IN_LESSON', 'LESSON_NOT_START');
        spread(room, client.socket.id, 'switch_to_teacher', {});
        break;
      case 'start_lesson':
        setPhase(room, 'IN_LESSON', 'LESSON_STARTED');
        spread(room, client.socket.id, 'start_lesson', {});
        break;
      case 'end_lesson':
        setPhase(room, 'AFTER_LESSON', 'LESSON_STARTED');
        spread(room, client.socket.id, 'end_lesson', {});
        break;
      case 'close_room':
        closeRoom(room);
        break;
      case 'chat_message':
        // The room's chat: a message reaches everyone in it, its sender too.
        spread(room, null, 'chat_message', ...(args || []));
        break;
      default:
        break;
    }
  }

  // ---- scenes ----

  function startScenes(client) {
    client.scenesStarted = true;
    for (const scene of scenes) {
      if (picked(scene, pick) && playsTo(scene, client)) client.queue.push(scene);
    }
    client.closeAfterScenes = client.user.role === 'STUDENT';
    runNext(client);
  }

  function playsTo(scene, client) {
    return scene.for.includes(client.user.role)
      && (!scene.lessons || scene.lessons.includes(Number(client.lesson.lessonId)));
  }

  // The values a lesson's answers and events fill in for a client.
  function varsOf(client) {
    return { self: client.user.userId, teacher: teacherOf(client.lesson).userId || '', now: Date.now(),
             media: process.env.YQ_LOCAL_MEDIA_URL || '', rtmp: process.env.YQ_LOCAL_RTMP_URL || '' };
  }

  function runNext(client) {
    if (client.playing || client.gone) return;
    const scene = client.queue.shift();
    if (!scene) {
      if (client.closeAfterScenes) {
        client.closeAfterScenes = false;
        report('teacher', { lesson: client.lesson.lessonId, scenes: 'done', closing: true });
        closeRoom(roomOf(client));
      }
      return;
    }
    client.playing = { scene, steps: scene.steps, step: 0, timedOut: false, answers: new Map(), relays: new Map(), waiter: null, timer: null,
                       vars: varsOf(client) };
    report('scene', { scene: scene.name, file: scene.file, for: client.user.userId, started: true });
    step(client);
  }

  function endScene(client, result) {
    const playing = client.playing;
    if (!playing) return;
    if (playing.timer) clearTimeout(playing.timer);
    client.playing = null;
    report('scene-end', { scene: playing.scene.name, for: client.user.userId, result, step: playing.step });
    setImmediate(() => runNext(client));
  }

  function step(client) {
    const playing = client.playing;
    if (!playing || client.gone) return;
    if (playing.step >= playing.steps.length) {
      endScene(client, playing.timedOut ? 'timeout' : 'done');
      return;
    }
    const raw = playing.steps[playing.step];
    const s = fill(raw, playing.vars);
    const index = playing.step + 1;
    playing.step = index;
    const kind = Object.keys(raw).find((k) => STEP_KINDS.includes(k));
    report('scene-step', { scene: playing.scene.name, step: index, kind, name: typeof s[kind] === 'string' ? s[kind] : undefined });
    const next = () => setImmediate(() => step(client));
    switch (kind) {
      case 'answer':
        playing.answers.set(s.answer, { kind: 'answer', args: s.args, byArg: s.byArg, cases: s.cases });
        next();
        break;
      case 'never': playing.answers.set(s.never, { kind: 'never' }); next(); break;
      case 'late': playing.answers.set(s.late, { kind: 'late', delayMs: s.ms, args: s.args }); next(); break;
      case 'relay': playing.relays.set(s.relay, { event: s.event, args: s.args || [] }); next(); break;
      case 'emit': client.socket.emit(s.emit, ...(s.args || [])); next(); break;
      case 'quiz': serverCommand(`quiz ${s.quiz}`); next(); break;
      case 'wait': {
        // A name waits the seconds the last waited-for request carried under that key.
        const ms = typeof s.wait === 'string' ? 1000 * (Number(((playing.waited || [])[0] || {})[s.wait]) || 0) : pacedMs(s.wait, pace);
        playing.timer = setTimeout(() => { playing.timer = null; step(client); }, ms);
        break;
      }
      case 'waitFor':
        playing.waiter = s.waitFor;
        playing.timer = setTimeout(() => {
          playing.timer = null;
          playing.waiter = null;
          if (!raw.otherwise) {
            endScene(client, 'timeout');
            return;
          }
          // The time-out's own steps close what the scene opened, then the scene ends.
          report('scene-timeout', { scene: playing.scene.name, for: client.user.userId, step: index });
          playing.steps = raw.otherwise;
          playing.step = 0;
          playing.timedOut = true;
          step(client);
        }, s.timeoutMs || WAIT_FOR_DEFAULT_MS);
        break;
      default: next(); break;
    }
  }

  // ---- the room server's calls ----

  function connection(socket) {
    const query = (socket.handshake && socket.handshake.query) || {};
    const lesson = lessonOf(query.lessonUID);
    if (!lesson) {
      report('teacher', { connection: socket.id, lesson: query.lessonUID || '', known: false });
      return;
    }
    const role = ROLES.includes(query.role) ? query.role : 'STUDENT';
    const user = lesson.users.find((u) => u.token && u.token === query.token)
      || lesson.users.find((u) => u.role === role) || { userId: `local-${role.toLowerCase()}`, name: role, role };
    const client = { socket, lesson, user, queue: [], playing: null, entered: false, scenesStarted: false, gone: false };
    clients.set(socket.id, client);
    roomOf(client).sockets.add(socket.id);
    report('teacher', { connection: socket.id, lesson: lesson.lessonId, user: user.userId, role: user.role });
    socket.on('disconnect', () => disconnect(client));
  }

  function disconnect(client) {
    client.gone = true;
    if (client.playing) endScene(client, 'disconnected');
    clients.delete(client.socket.id);
    const room = rooms.get(client.lesson.lessonId);
    if (!room) return;
    room.sockets.delete(client.socket.id);
    if (!room.sockets.size) {
      // The next entry finds the lesson as lesson.json starts it.
      for (const timer of room.timers) clearTimeout(timer);
      rooms.delete(client.lesson.lessonId);
    }
  }

  // An answer by the value the request carries under `byArg` (its first argument), else `args`.
  function answerFor(script, args) {
    if (!script.byArg || !script.cases) return script.args;
    const first = (args || [])[0];
    const value = first && typeof first === 'object' ? first[script.byArg] : undefined;
    return script.cases[String(value)] || script.args;
  }

  /*
   * One request of a client. `scripted` says the room server's own scripts answered it. Returns
   * true when the teacher answered it.
   */
  function request(socket, name, args, ack, scripted) {
    const client = clients.get(socket.id);
    if (!client) return false;
    let answered = false;
    if (ack && !scripted) {
      const script = client.playing && client.playing.answers.get(name);
      if (script) {
        if (script.kind === 'late') setTimeout(() => ack(...script.args), script.delayMs);
        else if (script.kind === 'answer') ack(...answerFor(script, args));
        answered = true;
      } else {
        const reply = roadAnswer(client, name);
        if (reply !== undefined) {
          ack(reply);
          answered = true;
        }
      }
    }
    const relay = client.playing && client.playing.relays.get(name);
    if (relay) spread(roomOf(client), null, relay.event, ...relay.args);
    setImmediate(() => {
      afterRequest(client, name, args);
      const playing = client.playing;
      if (playing && playing.waiter === name) {
        playing.waiter = null;
        playing.waited = args;
        if (playing.timer) clearTimeout(playing.timer);
        playing.timer = null;
        step(client);
      }
    });
    return answered;
  }

  // "play NAME": plays one scene to every client of a role it is for, after what they play now.
  function command(line) {
    const [word, name] = line.split(' ');
    if (word !== 'play') return false;
    const scene = scenes.find((s) => s.name === name || s.file.replace(/\.json$/, '') === name);
    if (!scene) {
      report('teacher', { play: name, known: false });
      return true;
    }
    for (const client of clients.values()) {
      if (playsTo(scene, client)) {
        client.queue.push(scene);
        runNext(client);
      }
    }
    report('scripted', { name: 'play' });
    return true;
  }

  report('teacher', { lessons: lessons.map((l) => l.lessonId), scenes: scenes.filter((s) => picked(s, pick)).map((s) => s.name) });
  return { connection, request, command };
}

module.exports = { create, loadScene, loadScenes, stepProblem, fill, parsePick, readLessons, ROLES };
