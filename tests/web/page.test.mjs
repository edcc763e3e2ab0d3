// The page at a phone's size, played by touch: it starts, a swipe swaps two chips and the
// score rises, a tap opens the pause page, and after a reload the saves are still there.
// Screenshots of each step go to $MATCH3_SHOTS (start, swipe, pause, reload).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { launch, longestFrame, phoneContext, probe, root, serve, shots, swipe, waitProbe,
         waitReady } from './harness.mjs';

let server;
let browser;
before(async () => {
  server = await serve(join(root, 'build', 'web'));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const playing = (p) => p.page === 'Field' || p.page === 'Playing' || p.pause !== undefined;

test('a first visit plays level 1 by touch, pauses by a tap and keeps its saves over a reload',
     async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(server.url);
  const ready = await waitReady(page);
  console.log(`page ready (first frame) ${ready.toFixed(0)} ms after navigation`);
  assert.equal(await page.evaluate(() => window.match3.error), '');

  // A first visit goes straight into level 1; the board offers a move once it rests.
  let state = await waitProbe(page, (p) => p.move && p.pause, 'a board at rest with a move');
  await page.screenshot({ path: join(shots, 'start.png') });
  assert.equal(state.firstMove, 0, 'a fresh browser has no saves');
  const levelStart = await page.evaluate(() => performance.now());

  // Swipes from the move the board offers until one scores (a move the board offered can
  // still be taken by a cascade that ran meanwhile).
  const before = state.score;
  let tries = 0;
  while (state.score <= before && tries < 5) {
    ++tries;
    const [from, to] = state.move;
    await swipe(page, from, to, {
      during: tries === 1 ? () => page.waitForTimeout(90).then(
        () => page.screenshot({ path: join(shots, 'swipe.png') })) : undefined,
    });
    // The swap and its crush take a few hundred milliseconds; then the score or a board at
    // rest again (a swap that made no line goes back).
    await page.waitForTimeout(700);
    state = await waitProbe(page, (p) => p.score > before || (p.move && p.settled),
                            'the swap to score or the board to rest', 15000);
  }
  assert.ok(state.score > before, `the score rose from ${before} (now ${state.score}) after ${tries} swipes`);
  console.log(`score ${before} -> ${state.score} after ${tries} swipe(s)`);

  const levelFrames = await longestFrame(page, levelStart, levelStart + 10000);
  console.log(`longest frame in the level so far: ${levelFrames.worst.toFixed(1)} ms over ${levelFrames.frames} frames`);

  // The first move is written to the saves, then to IndexedDB.
  state = await waitProbe(page, (p) => p.firstMove === 1 && p.pause, 'the first move saved');
  await page.waitForFunction(() => window.match3.synced > 0 && !window.match3.syncing);

  // A tap on the pause button opens the pause page.
  await page.touchscreen.tap(state.pause[0], state.pause[1]);
  state = await waitProbe(page, (p) => p.page === 'Pause', 'the pause page', 10000);
  await page.waitForTimeout(600);  // the page's clip plays in
  await page.screenshot({ path: join(shots, 'pause.png') });
  await page.waitForFunction(() => !window.match3.syncing);

  // A reload reads the saves back from IndexedDB: the first move is remembered.
  await page.reload();
  await waitReady(page);
  state = await waitProbe(page, (p) => p.firstMove !== undefined && p.lives !== undefined,
                          'the profile after the reload');
  assert.equal(state.firstMove, 1, 'the first move was kept over the reload');
  await waitProbe(page, (p) => p.inView && p.settled, 'the board in view after the reload');
  await page.screenshot({ path: join(shots, 'reload.png') });

  // The page hidden (another tab, the phone locked): the sound stops, and the game is
  // paused when the player comes back.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                         get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const soundState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  assert.equal(await soundState(), 'running', 'the game plays sound');
  await setHidden(true);
  await page.waitForTimeout(300);
  assert.equal(await soundState(), 'suspended', 'no sound plays while the page is hidden');
  await setHidden(false);
  await waitProbe(page, (p) => p.page === 'Pause', 'the pause page after coming back', 10000);
  assert.equal(await soundState(), 'running', 'the sound is back with the page');
  assert.deepEqual(problems, [], 'no script errors on the page');
  await context.close();
});
