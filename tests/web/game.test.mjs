// The game in a phone's browser: the menu by touch, a hidden page pausing a battle, a battle
// through the page's command line, progress kept across reloads, a damaged store kept aside,
// and the game offline.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { framesDrawn, launch, phonePage, runCommand, serve, waitForColours } from './browser.mjs';

// Colours of the main menu's PLAY button and of the environment screen's snow panel.
const PLAY = [237, 135, 30];
const SNOW = [93, 144, 190];
const menuShows = (c) => c.play.share > 0.01 && c.snow.share < 0.001;
const environmentsShow = (c) => c.snow.share > 0.02 && c.play.share < 0.001;

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

describe('the page plays the game', () => {
  test('the main menu draws in a phone held sideways, and a touch on PLAY opens the environments', async () => {
    const page = await phonePage(browser);
    await page.goto(server.url, { waitUntil: 'load' });
    await framesDrawn(page, 10);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, css: c.getBoundingClientRect().width, dpr: devicePixelRatio };
    });
    // The canvas fills the screen at the device's pixel ratio.
    assert.equal(canvas.css, 844);
    assert.equal(canvas.width, 844 * 3);
    assert.equal(canvas.height, 390 * 3);

    const menu = await waitForColours(page, { play: PLAY, snow: SNOW }, menuShows);
    assert.ok(menuShows(menu), `the main menu with its PLAY button shows (${JSON.stringify(menu)})`);

    await page.touchscreen.tap(menu.play.x, menu.play.y);
    const environments = await waitForColours(page, { play: PLAY, snow: SNOW }, environmentsShow);
    assert.ok(environmentsShow(environments), `the environment screen shows (${JSON.stringify(environments)})`);

    // The back gesture (the browser's back) goes back in the game, as Esc does, and the page stays.
    const url = page.url();
    await page.goBack();
    const back = await waitForColours(page, { play: PLAY, snow: SNOW }, menuShows);
    assert.equal(page.url(), url);
    assert.ok(menuShows(back), `back at the main menu (${JSON.stringify(back)})`);
    assert.deepEqual(page.logs.filter((l) => /error/i.test(l)), []);
    await page.close();
  });

  test('a browser that refuses storage, or has no WebGL 2, says so on the page', async () => {
    const page = await phonePage(browser);
    await page.evaluateOnNewDocument(() => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); });
    await page.goto(server.url, { waitUntil: 'load' });
    await framesDrawn(page, 10);
    const notice = await page.$eval('#notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
    assert.equal(notice.hidden, false);
    assert.match(notice.text, /progress lasts only until the page is closed/);
    const menu = await waitForColours(page, { play: PLAY, snow: SNOW }, menuShows);
    assert.ok(menuShows(menu), `the game plays all the same (${JSON.stringify(menu)})`);
    await page.close();

    const flat = await phonePage(browser);
    await flat.evaluateOnNewDocument(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
    await flat.goto(server.url, { waitUntil: 'load' });
    await flat.waitForFunction(() => document.body.dataset.exit !== undefined);
    assert.equal(await flat.$eval('#nogl', (n) => n.hidden), false);
    assert.equal(await flat.evaluate(() => typeof window.Module === 'undefined' || !Module.ironFrames), true);
    await flat.close();
  });
});

describe('pause', () => {
  test('a hidden page pauses the battle through its own pause button, ad and all', async () => {
    const page = await phonePage(browser);
    await page.goto(server.url + '?args=play+--mode+1+--level+1', { waitUntil: 'load' });
    // The mission text types itself out, then its OK waits: Enter presses it (its lone button).
    await framesDrawn(page, 240, 120000);
    await page.keyboard.press('Enter');
    const drawn = await page.evaluate(() => Module.ironFrames);
    await framesDrawn(page, drawn + 30);
    const adShown = () => page.logs.filter((l) => /ad shown: interstitial/.test(l)).length;
    assert.equal(adShown(), 0, 'no ad while playing');

    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await setHidden(false);
    const back = await page.evaluate(() => Module.ironFrames);
    await framesDrawn(page, back + 30);
    assert.equal(adShown(), 1, `the pause's interstitial, once (${page.logs.join(' | ')})`);
    assert.deepEqual(page.logs.filter((l) => /error/i.test(l)), []);
    await page.close();
  });
});

describe("the page's command line", () => {
  test('a bot battle wins level 1 and pays out, and the payout is there after a reload', async () => {
    const page = await phonePage(browser);
    const before = await runCommand(page, server.url, ['prefs', 'get', 'TotalCash', '200']);
    assert.equal(before.exit, 0, before.output);
    const cash = Number(before.output.trim().split('\n').pop());

    const battle = await runCommand(page, server.url, ['sim', '--mode', '1', '--level', '1', '--bot']);
    assert.equal(battle.exit, 0, battle.output);
    const result = battle.output.match(/result: (\S+) .* cash=\+(\d+)/);
    assert.ok(result, battle.output);
    assert.equal(result[1], 'win');
    assert.ok(Number(result[2]) > 0);

    // A reload is a new start of the game: only what reached the browser's storage is there.
    const listed = await runCommand(page, server.url, ['prefs', 'list']);
    assert.equal(listed.exit, 0, listed.output);
    assert.match(listed.output, new RegExp(`TotalCash\\s+${cash + Number(result[2])}\\b`));
    await page.close();
  });

  test('a malformed command line gets the usage and exit status 2', async () => {
    const page = await phonePage(browser);
    for (const words of [[''], ['sim', '--mode', 'nine'], ['prefs', 'set', 'Key']]) {
      const run = await runCommand(page, server.url, words);
      assert.equal(run.exit, 2, `${words.join(' ')}: ${run.output}`);
      assert.match(run.output, /usage: ironshift COMMAND/);
    }
    await page.close();
  });

  test('a store that cannot be read is kept aside and a fresh one starts, said on screen', async () => {
    const page = await phonePage(browser);
    await runCommand(page, server.url, ['prefs', 'set', 'TotalCoins', '7']);
    // Damage the kept file from inside the page, and wait until the damage is kept too.
    await page.evaluate(() => new Promise((kept) => {
      FS.writeFile('/persistent/ironshift/prefs.sqlite3', 'this is not a database '.repeat(100));
      for (const extra of ['-wal', '-shm']) {
        try { FS.unlink('/persistent/ironshift/prefs.sqlite3' + extra); } catch {}
      }
      Module.ironStorage.flush();
      Module.ironStorage.whenKept(kept);
    }));
    await page.goto(server.url, { waitUntil: 'load' });
    await framesDrawn(page, 5);
    const notice = await page.$eval('#notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
    assert.equal(notice.hidden, false);
    assert.match(notice.text, /could not be read.*prefs\.sqlite3\.damaged-/);

    const listed = await runCommand(page, server.url, ['prefs', 'list']);
    assert.equal(listed.exit, 0, listed.output);
    assert.doesNotMatch(listed.output, /TotalCoins/);
    const files = await page.evaluate(() => FS.readdir('/persistent/ironshift'));
    const aside = files.filter((f) => f.startsWith('prefs.sqlite3.damaged-'));
    assert.equal(aside.length, 1, files.join(' '));
    const kept = await page.evaluate((f) => FS.readFile('/persistent/ironshift/' + f, { encoding: 'utf8' }), aside[0]);
    assert.match(kept, /^this is not a database/);
    await page.close();
  });
});

describe('offline and installable', () => {
  test('after one visit the game starts without a network', async () => {
    const page = await phonePage(browser);
    await page.goto(server.url, { waitUntil: 'load' });
    await framesDrawn(page, 3);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
    // The service worker has cached every file once it is active.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('ironshift-')), { polling: 200 });

    server.offline.on = true;
    try {
      await page.reload({ waitUntil: 'load' });
      const menu = await waitForColours(page, { play: PLAY, snow: SNOW }, menuShows);
      assert.ok(menuShows(menu), `the menu draws offline (${JSON.stringify(menu)})`);
    } finally {
      server.offline.on = false;
    }
    await page.close();
  });
});
