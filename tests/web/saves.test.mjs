// The saves in the browser's storage: the game starts only once every record has been
// read, a record that cannot be read costs only itself, and storage that cannot be read
// at all is never written.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { missing, openGame, start, status, until } from './harness.mjs';

const why = missing();

// The player's progress, all six keys, so the menu's first-run rule leaves it alone.
const PROGRESS = {
  gong: 3, story: 1, tutorial: 6, masterVolume: 0.5, musicVolume: 1, sfxVolume: 1,
};
const QUERY =
  '?mute&' +
  Object.entries(PROGRESS)
    .map(([k, v]) => `pref=${k}=${v}${k === 'story' ? 'i' : ''}`)
    .join('&');

// Runs `body` against the storage of the saves folder in a page of the game's origin
// (but not the game), and returns what it resolves to.
async function inStorage(context, url, body, arg) {
  const page = await context.newPage();
  await page.goto(new URL('/no-game-here', url).href);
  try {
    return await page.evaluate(body, arg);
  } finally {
    await page.close();
  }
}

describe('the saves in the browser storage', { skip: why || false }, () => {
  let env;
  before(async () => {
    env = await start();
  });
  after(async () => env && (await env.close()));

  test('a record that cannot be read costs only itself', async () => {
    const context = await env.phone();
    try {
      let page = await openGame(env, QUERY, await context.newPage());
      await until(page, (s) => s.savesSettled && s.savesSynced > 0, 'the saves in the storage');
      await page.close();
      // Sorted before the save, so it is met first; its bytes are not bytes.
      await inStorage(context, env.url, () =>
        new Promise((ok, fail) => {
          const req = indexedDB.open('/barong');
          req.onerror = () => fail(String(req.error));
          req.onsuccess = () => {
            const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
            tx.objectStore('FILE_DATA').put(
              { timestamp: new Date(), mode: 0o100644, contents: 42 },
              '/barong/a-damaged');
            tx.oncomplete = () => ok();
            tx.onerror = () => fail(String(tx.error));
          };
        }));
      for (let round = 0; round < 2; ++round) {
        page = await openGame(env, '?mute', await context.newPage());
        const s = await until(page, (s) => s.frame > 30 && s.savesSettled, 'a settled start');
        for (const [k, v] of Object.entries(PROGRESS)) assert.equal(s.saved[k], v, `"${k}" kept`);
        assert.equal(await page.evaluate(() => window.barongSavesOff), undefined);
        await page.close();
      }
      const left = await inStorage(context, env.url, () =>
        new Promise((ok) => {
          const req = indexedDB.open('/barong');
          req.onsuccess = () => {
            const get = req.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
              .get('/barong/a-damaged');
            get.onsuccess = () => ok(get.result);
          };
        }));
      assert.equal(left && left.contents, 42, 'the damaged record is left as it was');
    } finally {
      await context.close();
    }
  });

  test('storage that cannot be read is never written, and the page says so once', async () => {
    const context = await env.phone();
    try {
      // A newer database than the game knows: it cannot be opened at all.
      const made = await inStorage(context, env.url, () =>
        new Promise((ok, fail) => {
          const req = indexedDB.open('/barong', 999);
          req.onupgradeneeded = () => {
            const store = req.result.createObjectStore('FILE_DATA');
            store.put({ timestamp: new Date(0), mode: 0o100644, contents: new Uint8Array([7]) },
              '/barong/prefs.json');
          };
          req.onsuccess = () => {
            req.result.close();
            ok(req.result.version);
          };
          req.onerror = () => fail(String(req.error));
        }));
      assert.equal(made, 999);
      const page = await openGame(env, QUERY, await context.newPage());
      const s = await until(page, (s) => s.frame > 30, 'the game running');
      assert.equal(s.saved.gong, 3, 'the run has its values, in memory');
      assert.equal(await page.evaluate(() => window.barongSavesOff), true);
      assert.ok(await page.locator('#saves-off').isVisible(), 'said on screen');
      await page.close();
      const after = await inStorage(context, env.url, () =>
        new Promise((ok) => {
          const req = indexedDB.open('/barong');
          req.onsuccess = () => {
            const db = req.result;
            const all = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAll();
            all.onsuccess = () => ok({ version: db.version, records: all.result.length,
              first: Array.from(all.result[0].contents) });
          };
        }));
      assert.deepEqual(after, { version: 999, records: 1, first: [7] });
    } finally {
      await context.close();
    }
  });
});
