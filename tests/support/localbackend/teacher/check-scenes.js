// Checks scene files the way the scripted teacher loads them: node check-scenes.js [FILE...]
// (default: every file of scenes/). Prints one line per file, "ok NAME" or the error naming the
// file and the step; exits 1 when any file does not load.
'use strict';
const fs = require('fs');
const path = require('path');
const { loadScene } = require('./teacher.js');

const folder = path.join(__dirname, 'scenes');
const files = process.argv.length > 2 ? process.argv.slice(2)
  : fs.readdirSync(folder).filter((f) => f.endsWith('.json')).sort().map((f) => path.join(folder, f));
let failed = false;
for (const file of files) {
  try {
    const scene = loadScene(file);
    process.stdout.write(`ok ${path.basename(file)} ${scene.name} for ${scene.for.join(',')}, ${scene.steps.length} steps\n`);
  } catch (e) {
    failed = true;
    process.stdout.write(`refused ${e.message}\n`);
  }
}
process.exit(failed ? 1 : 0);
