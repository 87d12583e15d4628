// A frame of the busiest screen (the dress-up screen, its panels in) in the page, beside the same
// frame in the native window program's renderer, in one run: the page's game work per frame
// (engine steps and drawing through WebGL) is averaged over 120 frames in headless Chromium, and
// the native ones are draw_bench's BM_FrameWindow540x960 (engine step, draw and present into a
// 540x960 window with the accelerated renderer, under Xvfb) and BM_FrameSoftware640x1136 (step
// and draw with SDL's software renderer). The page is given the same 540x960
// device: a 270x480 page at a pixel ratio of 2. Run by hand, not by the tests:
//   node web/bench.mjs        (after ./test.sh --web, which builds both)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PHONE, ROOT, Session } from "./tests/session.mjs";

PHONE.width = 270;
PHONE.height = 480;

const session = await Session.start();
let pageMs;
try {
  await session.open();
  await session.until("scene", "MainScreen", 30);
  await session.until('node "MS_BG.png" actions', 0, 5);
  await session.touch('"MS_Play.png"');
  await session.until("scene", "LevelScreen", 5);
  await session.click('"LevelScreenLevel_1.png"');
  await session.until("scene", "MakeUpDressUp", 5);
  await session.closeAd();
  await session.page.waitForTimeout(4000);
  pageMs = await session.page.evaluate(() => Module.ccall("web_frame_cost", "number", [], []));
} finally {
  await session.stop();
}

const folder = mkdtempSync(join(tmpdir(), "page-bench-"));
const out = join(folder, "native.json");
execFileSync(
  "xvfb-run",
  [
    "-a",
    join(ROOT, "build/bench/draw_bench"),
    "--benchmark_filter=BM_Frame",
    `--benchmark_out=${out}`,
    "--benchmark_out_format=json",
  ],
  { stdio: "ignore", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } },
);
const results = JSON.parse(readFileSync(out, "utf8")).benchmarks;
rmSync(folder, { recursive: true, force: true });
const median = (name) =>
  results.find((b) => b.run_name.startsWith(`${name}/`) && b.aggregate_name === "median").real_time;
const windowMs = median("BM_FrameWindow540x960");
const softwareMs = median("BM_FrameSoftware640x1136");
// The page's figure is the main thread's: Chromium's GPU process rasterises afterwards. The
// window's includes the present, which Xvfb's GL rasterises in the call.
console.log(
  `dress-up frame: page ${pageMs.toFixed(2)} ms, native window ${windowMs.toFixed(2)} ms ` +
    `(ratio ${(pageMs / windowMs).toFixed(2)}), native software renderer 640x1136 ` +
    `${softwareMs.toFixed(2)} ms (ratio ${(pageMs / softwareMs).toFixed(2)})`,
);
