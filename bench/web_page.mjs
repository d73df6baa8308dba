// The web page's frame rate and Chromium's processor time while it plays
// the night: one run, printed as "presents_per_second cpu_seconds".
//
//   node bench/web_page.mjs PAGE_DIRECTORY SECONDS WIDTH HEIGHT
//
// A present is one copy of changed boxes into the canvas: the boxes of one
// frame reach putImageData in the same task, so calls less than a
// millisecond apart count as one.  The processor time is that of every
// process of this browser (browser, renderer, GPU and utility processes: all
// of this program's descendants), from /proc.  Uses the test's playwright-core (npm ci in tests/web).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {chromium} from '../tests/web/node_modules/playwright-core/index.mjs';

const [root, secondsText, widthText, heightText] = process.argv.slice(2);
const seconds = Number(secondsText), width = Number(widthText), height = Number(heightText);
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = http.createServer((request, response) => {
  const file = path.join(root, new URL(request.url, 'http://page').pathname.replace(/^\/$/, '/index.html'));
  fs.readFile(file, (error, data) => {
    response.writeHead(error ? 404 : 200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(error ? undefined : data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gourdlight-bench-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium', headless: true, args, viewport: {width, height}, deviceScaleFactor: 1});
const page = context.pages()[0] || await context.newPage();
await page.addInitScript(() => {
  window.presentTimes = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...rest) {
    window.presentTimes.push(performance.now());
    return put.apply(this, rest);
  };
});
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForTimeout(2000);  // past the start-up

// The browser's processes are this program's descendants.
function descendants() {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      parents.set(entry, fs.readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
    } catch {
      // the process ended in between
    }
  }
  const found = new Set([String(process.pid)]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (found.has(parent) && !found.has(pid)) {
        found.add(pid);
        grown = true;
      }
    }
  }
  found.delete(String(process.pid));
  return [...found];
}

function browserTicks() {
  let ticks = 0;
  for (const pid of descendants()) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime + stime
    } catch {
      // the process ended in between
    }
  }
  return ticks;
}

const ticksBefore = browserTicks();
const start = await page.evaluate(() => { window.presentTimes = []; return performance.now(); });
await page.waitForTimeout(seconds * 1000);
const [times, end] = await page.evaluate(() => [window.presentTimes, performance.now()]);
const ticks = browserTicks() - ticksBefore;
let presents = 0;
let last = -Infinity;
for (const time of times) {
  if (time - last > 1) presents++;
  last = time;
}
const hz = Number(execFileSync('getconf', ['CLK_TCK']).toString());
console.log(`${(presents * 1000 / (end - start)).toFixed(1)} ${(ticks / hz).toFixed(2)}`);
await context.close();
server.close();
fs.rmSync(profile, {recursive: true, force: true});
