// A phone-sized headless Chromium (Debian's, found on PATH: no browser is downloaded) playing the
// game's page, served from the built folder on 127.0.0.1, with a profile of its own so that a
// restart of the browser finds what the page stored.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../serve.mjs";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PAGE_DIR = process.env.WEB_PAGE_DIR ?? join(ROOT, "build-web/tree/page");
// A phone's screen: 360x640 CSS pixels at a pixel ratio of 2, so the game draws 720x1280.
export const PHONE = { width: 360, height: 640, ratio: 2 };

function chromiumOnPath() {
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

export class Session {
  static async start() {
    const session = new Session();
    session.served = await serve(PAGE_DIR);
    session.profile = mkdtempSync(join(tmpdir(), "game-page-profile-"));
    await session.launch();
    return session;
  }

  // A browser on the session's profile; a second call after close() is a browser restart.
  async launch() {
    this.context = await chromium.launchPersistentContext(this.profile, {
      executablePath: chromiumOnPath(),
      headless: true,
      // Playwright turns the sandbox off itself unless asked for it; root cannot have it.
      chromiumSandbox: process.getuid() !== 0,
      viewport: { width: PHONE.width, height: PHONE.height },
      deviceScaleFactor: PHONE.ratio,
      isMobile: true,
      hasTouch: true,
    });
    this.page = this.context.pages()[0] ?? (await this.context.newPage());
    this.errors = [];
    this.page.on("pageerror", (error) => this.errors.push(error.message));
  }

  async close() {
    await this.context.close();
  }

  async stop() {
    await this.close();
    this.served.server.close();
    rmSync(this.profile, { recursive: true, force: true });
  }

  // Opens the page and waits for its first frame; resolves to the times since navigation.
  async open() {
    await this.page.goto(this.served.url);
    await this.page.waitForFunction(() => Module.timings?.firstFrame !== undefined, null, {
      timeout: 60_000,
    });
    return this.page.evaluate(() => Module.timings.firstFrame);
  }

  // Runs playtest lines on the running game and returns what they printed.
  run(lines) {
    return this.page.evaluate(
      (text) => Module.ccall("web_query", "string", ["string"], [text]),
      lines.endsWith("\n") ? lines : lines + "\n",
    );
  }

  // The value of one of playtest's queries, as `print` shows it.
  async read(query) {
    const printed = await this.run(`print ${query}`);
    const first = printed.split("\n")[0];
    const head = `line 1: ${query} = `;
    if (!first.startsWith(head)) {
      throw new Error(`print ${query} answered: ${printed}`);
    }
    return first.slice(head.length);
  }

  // Waits in real time, the page running on, until the query reads `expected`.
  async until(query, expected, seconds = 20) {
    const deadline = Date.now() + seconds * 1000;
    let value;
    while (Date.now() < deadline) {
      value = await this.read(query).catch(() => undefined);
      if (value === String(expected)) return;
      await this.page.waitForTimeout(50);
    }
    throw new Error(`${query} is ${value} after ${seconds} s, not ${expected}`);
  }

  // Where a player would press the node, in CSS pixels of the page.
  async pointOf(selector) {
    const answer = await this.page.evaluate(
      (text) => Module.ccall("web_tap_point", "string", ["string"], [text]),
      selector,
    );
    if (!answer) throw new Error(`nothing a player could tap: ${selector}`);
    const box = await this.page.locator("canvas").boundingBox();
    const [x, y] = answer.split(" ").map(Number);
    return { x: box.x + x, y: box.y + y };
  }

  // Closes the ad the simulated host shows over the game, as a player would, once it shows.
  async closeAd(seconds = 10) {
    const answer = await this.page
      .waitForFunction(() => Module.ccall("web_ad_close_point", "string", [], []) || null, null, {
        timeout: seconds * 1000,
      })
      .then((handle) => handle.jsonValue());
    const box = await this.page.locator("canvas").boundingBox();
    const [x, y] = answer.split(" ").map(Number);
    await this.page.mouse.click(box.x + x, box.y + y, { delay: 100 });
    await this.page.waitForFunction(() => !Module.ccall("web_ad_close_point", "string", [], []));
  }

  // Where the node is once it stands still: a list may still glide after its screen settled.
  async restingPointOf(selector) {
    let point = await this.pointOf(selector);
    for (let tries = 0; tries < 50; tries++) {
      await this.page.waitForTimeout(100);
      const next = await this.pointOf(selector);
      if (next.x === point.x && next.y === point.y) return point;
      point = next;
    }
    throw new Error(`${selector} never stands still`);
  }

  async touch(selector) {
    const { x, y } = await this.restingPointOf(selector);
    await this.page.touchscreen.tap(x, y);
  }

  // A click as a hand makes it: the button held a tenth of a second, several frames.
  async click(selector) {
    const { x, y } = await this.restingPointOf(selector);
    await this.page.mouse.click(x, y, { delay: 100 });
  }

  // Headless Chromium keeps every page visible; this sets the page's visibility as a browser
  // does when its tab is left or shown again, and sends the same event.
  async setHidden(hidden) {
    await this.page.evaluate((isHidden) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
      Object.defineProperty(document, "visibilityState", {
        configurable: true,
        get: () => (isHidden ? "hidden" : "visible"),
      });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  // Waits until every flush the game made has been copied to IndexedDB.
  async storeCopied() {
    await this.page.waitForFunction(() => !Module.storeSync.running && Module.storeSync.copies > 0);
  }
}
