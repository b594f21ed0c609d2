// What the browser tests and the benchmark share: a static server for build-web/dist on the
// loopback, and Debian's chromium, headless with software WebGL, driven by puppeteer-core.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(fileURLToPath(import.meta.url), '../../..');
export const dist = process.env.IRON_WEB_DIST || join(root, 'build-web/dist');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

/// Serves `dir` on 127.0.0.1 at a free port, as any static host would. `offline` (a box with
/// one boolean) makes every request fail, to stand for a lost network.
export async function serve(dir = dist, offline = { on: false }) {
  const server = createServer((req, res) => {
    if (offline.on) { req.socket.destroy(); return; }
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(dir, path));
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      res.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)), offline };
}

/// Debian's chromium, headless, with SwiftShader for WebGL and a fresh profile.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'ironshift-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, protocolTimeout: 600000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

/// A phone held sideways: 844 x 390 CSS pixels at three device pixels each, with touch.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('page error: ' + e.message));
  return page;
}

/// Opens the page with a command line and waits for its exit status; returns it and the output.
export async function runCommand(page, base, words, timeout = 300000) {
  await page.goto(base + '?args=' + words.map(encodeURIComponent).join('+'), { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.exit !== undefined, { timeout, polling: 100 });
  return page.evaluate(() => ({ exit: Number(document.body.dataset.exit), output: document.getElementById('output').textContent }));
}

/// Waits until the game has drawn `n` frames.
export async function framesDrawn(page, n, timeout = 60000) {
  await page.waitForFunction((k) => (window.Module && Module.ironFrames) >= k, { timeout, polling: 50 }, n);
}

/// Looks at what the page shows: for each named colour, how many screen pixels are within
/// `tolerance` of it and where their middle is, in CSS pixels.
export async function colours(page, named, tolerance = 40) {
  const shot = await page.screenshot({ encoding: 'base64', type: 'png' });
  return page.evaluate(async (data, wanted, tol) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const scale = bitmap.width / window.innerWidth;
    const out = {};
    for (const [name, [r, gr, b]] of Object.entries(wanted)) {
      let n = 0, sx = 0, sy = 0;
      for (let i = 0; i < px.length; i += 16) {  // every fourth pixel is plenty
        if (Math.abs(px[i] - r) + Math.abs(px[i + 1] - gr) + Math.abs(px[i + 2] - b) > tol) continue;
        const p = i / 4;
        n++; sx += p % bitmap.width; sy += Math.floor(p / bitmap.width);
      }
      out[name] = { share: n * 4 / (bitmap.width * bitmap.height), x: n ? sx / n / scale : 0, y: n ? sy / n / scale : 0 };
    }
    return out;
  }, shot, named, tolerance);
}

/// Looks again and again (for at most `timeout` ms) until what the page shows passes `ok`;
/// returns the last look. The menus fade and slide in, so a fixed frame count would guess.
export async function waitForColours(page, named, ok, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const seen = await colours(page, named);
    if (ok(seen) || Date.now() > end) return seen;
    await new Promise((r) => setTimeout(r, 250));
  }
}
