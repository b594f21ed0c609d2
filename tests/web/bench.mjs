// make bench-web: the browser build's download size, its start to the first menu frame, and a
// battle's frame times and draw calls in headless chromium beside the desktop build's.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { dist, framesDrawn, launch, root, runCommand, serve } from './browser.mjs';

const FRAMES = 600;
const battle = ['play', '--mode', '1', '--level', '1', '--frames', String(FRAMES), '--frame-times'];

function files(dir) {
  return readdirSync(dir).flatMap((f) => (statSync(join(dir, f)).isDirectory() ? files(join(dir, f)) : [join(dir, f)]));
}

function frameTimes(output) {
  const m = output.match(/frame times: mean ([\d.]+) ms, worst ([\d.]+) ms/);
  if (!m) throw new Error('no frame times in:\n' + output);
  return { mean: Number(m[1]), worst: Number(m[2]) };
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Download size: every file of the site as a static host would send it compressed.
let raw = 0, gz = 0;
for (const f of files(dist)) {
  const body = readFileSync(f);
  raw += body.length;
  gz += gzipSync(body, { level: 9 }).length;
}
console.log(`download: ${mb(gz)} gzip (${mb(raw)} as files); target 4 MB`);

const server = await serve();
const browser = await launch();
try {
  // Start: a first visit (no cache) from navigation to the first drawn menu frame.
  const starts = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(server.url, { waitUntil: 'load' });
    await framesDrawn(page, 1);
    starts.push(await page.evaluate(() => Number(document.body.dataset.firstFrame)));
    await context.close();
  }
  console.log(`first menu frame: ${median(starts).toFixed(0)} ms after navigation (median of 3: ${starts.map((s) => s.toFixed(0)).join(', ')}); target 2000 ms`);

  // The same battle, nobody at the controls, at the fixed step, in the desktop window's size.
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => {
    window.ironDraws = 0;
    for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
      const original = WebGL2RenderingContext.prototype[name];
      WebGL2RenderingContext.prototype[name] = function (...a) { window.ironDraws++; return original.apply(this, a); };
    }
  });
  const web = await runCommand(page, server.url, [...battle, '--prefs', '/tmp/bench.sqlite3'], 600000);
  if (web.exit !== 0) throw new Error('the browser battle failed:\n' + web.output);
  const draws = await page.evaluate((n) => window.ironDraws / n, FRAMES);
  const webTimes = frameTimes(web.output);

  // The desktop build on the same machine, software OpenGL under Xvfb, the same viewport.
  const prefs = mkdtempSync(join(tmpdir(), 'ironshift-bench-'));
  let native;
  try {
    native = frameTimes(execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', join(root, 'build/bin/ironshift'),
      ...battle, '--prefs', join(prefs, 'prefs.sqlite3')], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: '1' } }));
  } finally {
    rmSync(prefs, { recursive: true, force: true });
  }
  console.log(`battle frame, browser: mean ${webTimes.mean.toFixed(2)} ms, worst ${webTimes.worst.toFixed(2)} ms (${FRAMES} frames, 1280x720, SwiftShader)`);
  console.log(`battle frame, desktop: mean ${native.mean.toFixed(2)} ms, worst ${native.worst.toFixed(2)} ms (1280x720 window, Mesa llvmpipe under Xvfb)`);
  console.log(`ratio browser/desktop: mean ${(webTimes.mean / native.mean).toFixed(2)}x, worst ${(webTimes.worst / native.worst).toFixed(2)}x; target 3x`);
  console.log(`draw calls a battle frame (browser): ${draws.toFixed(0)}; target 200`);
} finally {
  await browser.close();
  await server.close();
}
