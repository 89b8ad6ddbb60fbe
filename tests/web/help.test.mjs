// ?help on the page lists the options in place of the game, as --help does.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { missing, start } from './harness.mjs';

const why = missing();

describe('the page with ?help', { skip: why || false }, () => {
  let env;
  before(async () => {
    env = await start();
  });
  after(async () => env && (await env.close()));

  test('lists the options instead of loading the game', async () => {
    const context = await env.phone();
    try {
      const page = await context.newPage();
      await page.goto(env.url + '?help');
      await page.waitForFunction(() => window.barongHelp || window.barongReady, null, {
        timeout: 30000,
      });
      const note = await page.locator('#note').innerText();
      for (const option of ['--scene', '--pref', '--autoplay', '--mute'])
        assert.ok(note.includes(option), `${option} in:\n${note}`);
      assert.match(note, /\?scene=3/, 'how the options go in the address');
      assert.doesNotMatch(note, /Memuat/);
      assert.equal(await page.evaluate(() => window.barongReady), undefined, 'no game started');
    } finally {
      await context.close();
    }
  });
});
