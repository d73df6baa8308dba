// The web page as a visitor meets it, in Debian's Chromium (headless) on a
// page served here from 127.0.0.1: the night moves, a key ends the saver and
// the page offers to start again, "?c" shows the configuration dialog, which
// takes clicks and typing and saves into the browser's storage (a password
// set there then guards the saver), and a still
// frame equals the headless screenshot at the same clock and size, and so
// does the dialog, text and all; an address it cannot read gets one line.
//
//   node page_test.mjs PAGE_DIRECTORY PROGRAM DIALOG_PICTURE
//
// PROGRAM is the desktop build of gourdlight, for its --screenshot;
// DIALOG_PICTURE the headless picture of the configuration mode on an
// 800 x 600 screen half a second in (tests/settings, ConfigurationDialogPictureTest).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {pngPixels} from './png_pixels.mjs';

const [pageDirectory, program, dialogPicture] = process.argv.slice(2);
const kWait = 20000;  // ms: generous, for a loaded machine; every wait polls a condition
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
let server;
let origin;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'gourdlight-web-'));

before(async () => {
  server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://page').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(pageDirectory, path.normalize(name));
    fs.readFile(file, (error, data) => {
      if (error || !file.startsWith(pageDirectory)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server.close();
  fs.rmSync(scratch, {recursive: true, force: true});
});

// A browser of its own for each test: a new, empty profile.
async function openPage(query, viewport) {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args, viewport, deviceScaleFactor: 1});
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${origin}/${query}`);
  return {context, page, problems};
}

// The canvas's pixels as 0xRRGGBB numbers.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const pixels = [];
    for (let i = 0; i < rgba.length; i += 4) pixels.push((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
    return {width: canvas.width, height: canvas.height, pixels};
  });
}

async function canvasShows(page, predicate, what) {
  const deadline = Date.now() + kWait;
  for (;;) {
    const shown = await canvasPixels(page);
    if (predicate(shown)) return shown;
    if (Date.now() > deadline) assert.fail(`the canvas never showed ${what}`);
    await page.waitForTimeout(50);
  }
}

const lit = (shown) => shown.pixels.filter((p) => p !== 0).length;

test('the night moves, a key ends the saver, and the page offers to start again', async () => {
  const {context, page, problems} = await openPage('', {width: 640, height: 480});
  try {
    const first = await canvasShows(page, (shown) => lit(shown) > 1000, 'the night');
    assert.equal(first.width, 640);
    assert.equal(first.height, 480);
    await canvasShows(page, (shown) => shown.pixels.some((p, i) => p !== first.pixels[i]), 'the night moving');
    await page.keyboard.press('KeyA');
    await page.locator('#again').waitFor({state: 'visible', timeout: kWait});
    assert.equal(await page.locator('#ended').getAttribute('data-exit-code'), '0');
    await page.click('#again');
    await canvasShows(page, (shown) => lit(shown) > 1000, 'the night again');
    assert.equal(await page.locator('#ended').isVisible(), false);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Opens the page at a still moment and checks that its canvas holds exactly
// the pixels of the headless picture in `pngFile`.
async function stillFrameEquals(query, viewport, pngFile) {
  const expected = pngPixels(fs.readFileSync(pngFile));
  const {context, page, problems} = await openPage(query, viewport);
  try {
    await page.waitForSelector('html[data-still="reached"]', {timeout: kWait});
    const shown = await canvasPixels(page);
    assert.equal(shown.width, expected.width);
    assert.equal(shown.height, expected.height);
    const differing = shown.pixels.filter((p, i) => p !== expected.pixels[i]).length;
    assert.equal(differing, 0, `${differing} pixels differ from the headless picture`);
    assert.deepEqual(problems, []);
    return shown;
  } finally {
    await context.close();
  }
}

test('a still frame equals the headless screenshot at the same clock and size', async () => {
  const png = path.join(scratch, 'screenshot.png');
  execFileSync(program, ['--screenshot', png, '--size', '320x240', '--clock', '21:00:00', '--after', '3']);
  const shown = await stillFrameEquals('?size=320x240&clock=21:00:00&after=3', {width: 640, height: 480}, png);
  assert.ok(lit(shown) > 500, 'the still frame shows the night');
});

test('the dialog, text and all, equals the headless picture of it', async () => {
  await stillFrameEquals('?c&size=800x600&after=0.5', {width: 800, height: 600}, dialogPicture);
});

test('an address the page does not understand gets one line and no saver', async () => {
  const {context, page, problems} = await openPage('?scale=9', {width: 640, height: 480});
  try {
    await page.locator('#again').waitFor({state: 'visible', timeout: kWait});
    assert.equal(await page.locator('#ended').getAttribute('data-exit-code'), '2');
    assert.equal(await page.locator('#message').textContent(),
                 'gourdlight: scale needs a number from 1 to 8, not "9"');
    assert.equal(await page.locator('#screen').isVisible(), false);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Where the dialog's content begins: just under the first row of the
// window's navy title strip.
function dialogOrigin(shown) {
  const first = shown.pixels.indexOf(0x000080);
  assert.ok(first >= 0, 'the dialog has a title strip');
  let y = Math.floor(first / shown.width);
  const x = first % shown.width;
  while (shown.pixels[y * shown.width + x] === 0x000080) y++;
  return {x, y};
}

test('?c shows the configuration dialog, which takes clicks and typing and saves', async () => {
  const {context, page, problems} = await openPage('?c', {width: 800, height: 600});
  try {
    const shown = await canvasShows(page, (s) => s.pixels.filter((p) => p === 0xC0C0C0).length > 50000,
                                    'the dialog');
    const at = dialogOrigin(shown);
    // Places in the dialog's content area, from its template: the refresh
    // rate box, the Harvest Moon's "Large" radio button and OK.
    const refreshRate = {x: at.x + 394, y: at.y + 57};
    const largeMoon = {x: at.x + 526, y: at.y + 164};
    const ok = {x: at.x + 525, y: at.y + 26};
    await page.mouse.click(refreshRate.x, refreshRate.y);
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('75');
    await page.mouse.click(largeMoon.x, largeMoon.y);
    await page.mouse.click(ok.x, ok.y);
    await page.locator('#again').waitFor({state: 'visible', timeout: kWait});
    const saved = await page.evaluate(() => localStorage.getItem('control.ini'));
    assert.match(saved, /^Refresh Speed=75\r?$/m);
    // No moon unless one is chosen: the click chose the large one.
    assert.match(saved, /^Harvest Moon=[1-9]\d*\r?$/m);
    assert.deepEqual(problems, []);
    // Opened again, the dialog reads what was saved.
    await page.goto(`${origin}/?c`);
    const again = await canvasShows(page, (s) => s.pixels.filter((p) => p === 0xC0C0C0).length > 50000,
                                    'the dialog again');
    assert.notDeepEqual(again.pixels, shown.pixels, 'the dialog shows the saved settings, not the defaults');
  } finally {
    await context.close();
  }
});

test('a password set in the dialog is kept in storage and guards the saver', async () => {
  const {context, page, problems} = await openPage('?c', {width: 800, height: 600});
  try {
    const shown = await canvasShows(page, (s) => s.pixels.filter((p) => p === 0xC0C0C0).length > 50000,
                                    'the dialog');
    const at = dialogOrigin(shown);
    // "Password Protected", then "Set Password...", which it enables.
    await page.mouse.click(at.x + 350, at.y + 106);
    await page.mouse.click(at.x + 515, at.y + 106);
    // The change-password dialog comes up with the new password's box
    // focused (there is no old one): type it twice and take it, then OK.
    // The program reads its input in order, so the keys reach that dialog.
    await page.keyboard.type('pumpkin');
    await page.keyboard.press('Tab');
    await page.keyboard.type('pumpkin');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.locator('#again').waitFor({state: 'visible', timeout: kWait});
    const saved = await page.evaluate(() => localStorage.getItem('control.ini'));
    assert.match(saved, /^\[ScreenSaver\]\r?\nPassword=.+$/m);
    assert.match(saved, /^PWProtected=1\r?$/m);

    // The saver in the same browser now asks for it.
    await page.goto(`${origin}/`);
    await canvasShows(page, (s) => lit(s) > 1000, 'the night');
    await page.keyboard.press('Shift');
    await canvasShows(page, (s) => s.pixels.filter((p) => p === 0xC0C0C0).length > 20000, 'the password prompt');
    assert.equal(await page.locator('#ended').isVisible(), false);
    await page.keyboard.type('pumpkin');
    await page.keyboard.press('Enter');
    await page.locator('#again').waitFor({state: 'visible', timeout: kWait});
    assert.equal(await page.locator('#ended').getAttribute('data-exit-code'), '0');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
