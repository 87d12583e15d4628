// The game's page in a real browser, played as a player would: touches and clicks at the points
// the game draws its buttons, the page hidden and shown, a reload and a browser restart.
// One session runs the cases in order, each going on from where the one before left the game.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { PNG } from "pngjs";
import { PHONE, ROOT, Session } from "./session.mjs";

const PLAYTEST = process.env.PLAYTEST ?? join(ROOT, "build/playtest");
const ITEM = '"DP_SubThumb_1_6.png"[onscreen]';
const ITEM_KEY = '"DP_PurchaseItem_1_6"';

// The share of pixels of `a` that no pixel of `b` within one pixel of the same place matches
// within `threshold` in every channel: the page draws with WebGL and playtest with SDL's
// software renderer, which round the edges of pictures placed at fractional pixels differently.
function differingShare(a, b, threshold = 40) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  const near = (i, j) =>
    Math.abs(a.data[i] - b.data[j]) <= threshold &&
    Math.abs(a.data[i + 1] - b.data[j + 1]) <= threshold &&
    Math.abs(a.data[i + 2] - b.data[j + 2]) <= threshold;
  let differing = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      let matched = false;
      for (let dy = -1; dy <= 1 && !matched; dy++) {
        for (let dx = -1; dx <= 1 && !matched; dx++) {
          const u = x + dx;
          const v = y + dy;
          matched = u >= 0 && v >= 0 && u < a.width && v < a.height && near(i, (v * a.width + u) * 4);
        }
      }
      if (!matched) differing++;
    }
  }
  return differing / (a.width * a.height);
}

// The level screen as playtest draws it for the state the page reached: the same device, the
// host answers the page gives, the same taps.
function playtestLevelScreen(folder) {
  const script = join(folder, "level.play");
  writeFileSync(
    script,
    [
      'host interstitial "YES"',
      'host icon "YES"',
      'host banner-height "150"',
      "launch",
      "sdk reward-loaded",
      "until scene == MainScreen within 65",
      'until node "MS_BG.png" actions == 0 within 5',
      'tap "MS_Play.png"',
      "until scene == LevelScreen within 3",
      'until node "LS_BG.png" actions == 0 within 3',
      "wait 1",
      "screenshot level.png",
      "",
    ].join("\n"),
  );
  execFileSync(
    PLAYTEST,
    ["--window", `${PHONE.width * PHONE.ratio}x${PHONE.height * PHONE.ratio}`, script],
    { cwd: folder, env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: "pipe" },
  );
  return PNG.sync.read(readFileSync(join(folder, "level.png")));
}

describe("the game's page in headless Chromium", () => {
  let session;
  let coinsAfterPurchase;
  const timings = {};

  before(async () => {
    session = await Session.start();
  });
  after(async () => {
    await session?.stop();
    if (timings.mainScreen !== undefined) {
      console.log(
        `page timings: first frame ${timings.firstFrame.toFixed(0)} ms, ` +
          `main screen ${timings.mainScreen.toFixed(0)} ms after navigation`,
      );
    }
  });

  test("loads and reaches the main screen", async () => {
    const started = Date.now();
    timings.firstFrame = await session.open();
    await session.until("scene", "MainScreen", 30);
    timings.mainScreen = Date.now() - started;
    assert.equal(await session.read('store "MainCoin"'), "500");
    assert.equal(await session.page.locator("#notice").isVisible(), false, "no storage notice");
    assert.deepEqual(session.errors, []);
  });

  test("a second finger is not heard while one is down", async () => {
    await session.until('node "MS_BG.png" actions', 0, 5);
    const play = await session.restingPointOf('"MS_Play.png"');
    const cdp = await session.context.newCDPSession(session.page);
    const first = { x: 4, y: PHONE.height / 2, id: 1 };
    const touches = async (type, touchPoints) => {
      await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
      await session.page.waitForTimeout(100);
    };
    await touches("touchStart", [first]);
    await touches("touchStart", [first, { ...play, id: 2 }]);
    await touches("touchMove", [first]); // the second finger lifts
    await touches("touchEnd", []);
    await cdp.detach();
    await session.page.waitForTimeout(1500);
    assert.equal(await session.read("scene"), "MainScreen");
  });

  test("a touch on the play button reaches the level screen", async () => {
    await session.until('node "MS_BG.png" actions', 0, 5);
    await session.touch('"MS_Play.png"');
    await session.until("scene", "LevelScreen", 5);
  });

  test("the level screen looks as playtest draws it", async () => {
    await session.until('node "LS_BG.png" actions', 0, 5);
    await session.page.waitForTimeout(1000);
    const shown = PNG.sync.read(await session.page.locator("canvas").screenshot());
    const folder = mkdtempSync(join(tmpdir(), "game-page-shot-"));
    try {
      const drawn = playtestLevelScreen(folder);
      writeFileSync(join(folder, "page.png"), PNG.sync.write(shown));
      const share = differingShare(shown, drawn);
      console.log(`level screen: ${(share * 100).toFixed(2)}% of the pixels differ from playtest's`);
      // What is left is what moves on its own: the coin panel's animation and an idle wobble.
      assert.ok(share < 0.02, `${(share * 100).toFixed(2)}% of the pixels differ (${folder})`);
      if (!process.env.KEEP_SHOTS) rmSync(folder, { recursive: true, force: true });
    } catch (error) {
      console.log(`screenshots kept in ${folder}`);
      throw error;
    }
  });

  test("a single play buys an item with coins (the mouse as the finger)", async () => {
    await session.click('"LevelScreenLevel_1.png"');
    await session.until("scene", "MakeUpDressUp", 5);
    // The host shows an interstitial as a play starts.
    await session.closeAd();
    await session.until('node "Makeup_Background.png" actions', 0, 6);
    const coins = Number(await session.read("global CountCoin"));
    assert.equal(await session.read(`store ${ITEM_KEY}`), "false");
    await session.click(ITEM);
    await session.until(`store ${ITEM_KEY}`, "true", 5);
    coinsAfterPurchase = Number(await session.read("global CountCoin"));
    assert.ok(coinsAfterPurchase < coins, `coins went from ${coins} to ${coinsAfterPurchase}`);
  });

  test("a hidden page is muted and a shown one is heard again", async () => {
    const volume = await session.read("music-volume");
    assert.notEqual(Number(volume), 0);
    await session.setHidden(true);
    assert.equal(await session.read("music-volume"), "0");
    // The clock stands while the page is hidden.
    const hiddenAt = await session.read("time");
    await session.page.waitForTimeout(500);
    assert.equal(await session.read("time"), hiddenAt);
    await session.setHidden(false);
    await session.until("music-volume", volume, 5);
  });

  test("a reload keeps the coins and the bought item", async () => {
    await session.storeCopied();
    await session.open();
    await session.until("scene", "Acc_LodingScreen", 5).catch(() => {});
    assert.equal(Number(await session.read('store "MainCoin"')), coinsAfterPurchase);
    assert.equal(await session.read(`store ${ITEM_KEY}`), "true");
  });

  test("a browser restart keeps the coins and the bought item", async () => {
    await session.close();
    await session.launch();
    await session.open();
    assert.equal(Number(await session.read('store "MainCoin"')), coinsAfterPurchase);
    assert.equal(await session.read(`store ${ITEM_KEY}`), "true");
    assert.deepEqual(session.errors, []);
  });
});

describe("the game's page in a browser that keeps no storage for it", () => {
  test("plays on a store in memory and says that progress will not be kept", async () => {
    const session = await Session.start();
    try {
      await session.page.addInitScript(() => {
        Object.defineProperty(window, "indexedDB", {
          get() {
            throw new DOMException("storage is blocked", "SecurityError");
          },
        });
      });
      await session.open();
      const notice = session.page.locator("#notice");
      await notice.waitFor({ state: "visible" });
      assert.match(await notice.textContent(), /progress will not be kept/);
      await session.until("scene", "MainScreen", 30);
      assert.equal(await session.read('store "MainCoin"'), "500");
    } finally {
      await session.stop();
    }
  });
});
