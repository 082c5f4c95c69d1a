// Shared bits of the test servers: TLS options from the certificate folder, a line-based control
// channel on standard input and JSON reports on standard output.
'use strict';
const fs = require('fs');
const path = require('path');

function tlsOptions(certDir, name = 'server') {
  return {
    key: fs.readFileSync(path.join(certDir, `${name}.key`)),
    cert: fs.readFileSync(path.join(certDir, `${name}.pem`)),
    minVersion: 'TLSv1.2',
  };
}

function report(event, fields = {}) {
  process.stdout.write(JSON.stringify(Object.assign({ event }, fields)) + '\n');
}

function onCommands(handler) {
  let pending = '';
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', (chunk) => {
    pending += chunk;
    let nl;
    while ((nl = pending.indexOf('\n')) >= 0) {
      const line = pending.slice(0, nl).trim();
      pending = pending.slice(nl + 1);
      if (line) handler(line);
    }
  });
  // The test went away: so do we.
  process.stdin.on('end', () => process.exit(0));
}

function arg(name, fallback) {
  const prefix = `--${name}=`;
  const found = process.argv.find((a) => a.startsWith(prefix));
  return found ? found.slice(prefix.length) : fallback;
}

module.exports = { tlsOptions, report, onCommands, arg };
