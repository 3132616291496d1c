// numra's recording and its subtitles as a player would take them: a whole
// game recorded on the headless host, its .vtt read back by Chromium's own
// WebVTT parser (a <track> of a <video>), and each cue's start and end found
// among the GIF's frame times (ImageMagick's identify reads the delays).
//
// Environment: NUMRA (this build's program), OUT_DIR (scratch). Exit 77 when
// the browser driver is not installed.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.log('subtitles: puppeteer-core is not installed in tests/web (./test installs it); skipped');
  process.exit(77);
}
const out = process.env.OUT_DIR || fs.mkdtempSync('/tmp/web-subtitles-');
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

const results = { passed: 0, failed: 0 };
function check(name, ok, detail = '') {
  if (ok) results.passed += 1;
  else results.failed += 1;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

// Secret 225 at 09:30:00: a guess below, a refused line, above, right.
function record() {
  execFileSync(process.env.NUMRA, ['--record', 'lektion.gif'], {
    cwd: out,
    env: { ...process.env, CONSOLE_HOST: 'headless', CONSOLE_CLOCK: '09:30:00', CONSOLE_SNAPSHOTS: out,
           CONSOLE_KEYS: 'Enter wait 20 "100" Enter wait 20 "1,2" Enter wait 5 "300" Enter ' +
                         'wait 20 "225" Enter wait 10 Esc' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
}

// The frames' start times in hundredths, and the end of the last.
function frame_starts_cs(gif) {
  const delays = execFileSync('identify', ['-format', '%T ', gif]).toString().trim().split(/\s+/).map(Number);
  const starts = [0];
  for (const d of delays) starts.push(starts[starts.length - 1] + d);
  return starts;
}

async function browser_cues(vtt) {
  const server = http.createServer((request, response) => {
    if (request.url === '/lektion.vtt') {
      response.writeHead(200, { 'Content-Type': 'text/vtt; charset=utf-8' });
      response.end(fs.readFileSync(vtt));
    } else {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end('<!doctype html><video><track kind="subtitles" srclang="sv" src="/lektion.vtt"></video>');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: 'new',
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    return await page.evaluate(() => new Promise((resolve, reject) => {
      const element = document.querySelector('track');
      element.addEventListener('load', () => resolve(Array.from(element.track.cues, (c) => (
        { start: c.startTime, end: c.endTime, text: c.getCueAsHTML().textContent }))));
      element.addEventListener('error', () => reject(new Error('the track did not load')));
      element.track.mode = 'hidden';
    }));
  } finally {
    await browser.close();
    server.close();
  }
}

(async () => {
  record();
  const starts = frame_starts_cs(path.join(out, 'lektion.gif'));
  const narration_expected = fs.existsSync(path.join(out, 'lektion.vtt'));
  check('the recording has its subtitles beside it', narration_expected);
  const cues = narration_expected ? await browser_cues(path.join(out, 'lektion.vtt')) : [];
  check('the browser reads a cue for every line', cues.length > 50, `${cues.length} cues`);
  const on_a_frame = (s) => starts.some((cs) => Math.abs(cs / 100 - s) <= 0.01 + 1e-9);
  const off = cues.filter((c) => !on_a_frame(c.start) || !on_a_frame(c.end));
  check('every cue begins and ends on a frame of the GIF, within 1/100 s', off.length === 0,
        off.slice(0, 3).map((c) => `${c.start}-${c.end} ${c.text}`).join('; '));
  const last = cues[cues.length - 1];
  // The GIF's last frame lasts at least 2/100 s, so it may end that much later.
  check('the last cue ends with the recording', last && Math.abs(last.end - starts[starts.length - 1] / 100) <= 0.02 + 1e-9);
  check('the comparisons read as said', cues.some((c) => c.text === 'Är G < X? 100 < 225 – ja, alltså skrivs "MITT TAL ÄR STÖRRE"'));
  check('a refused line has its cue', cues.some((c) => c.text === 'Raden gick inte att läsa som ett tal: Redo from start'));
  console.log(`subtitles: ${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed === 0 ? 0 : 1);
})().catch((e) => {
  console.log(`subtitles: FAILED: ${e.stack || e}`);
  process.exit(1);
});
