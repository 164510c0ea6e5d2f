// Plays the browser build in the system's headless Chromium: a phone in
// landscape taps through the main menu into a mission, steers with the
// on-screen stick and thrust (two fingers at once), fires the gun and a
// missile, steers by tilt (device-orientation events), keeps its settings
// across a reload and pauses when the page is hidden; a desktop browser
// gets no touch controls and flies with the keyboard and a gamepad.
//
// Skips (exit 77, with the reason) when the build, Chromium or
// playwright-core is missing: build with ./scripts/build-web, install
// Debian's chromium package and playwright-core: tests/web/setup.
//
// Screenshots go to AERODUEL_WEB_SHOTS (default build/web-test/).

import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "..", "..");
const BUILD = path.resolve(process.env.AERODUEL_WEB_BUILD || path.join(ROOT, "build", "web"));
const SHOTS = path.resolve(process.env.AERODUEL_WEB_SHOTS || path.join(ROOT, "build", "web-test"));
const SKIP = 77;

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

if (!fs.existsSync(path.join(BUILD, "index.html"))) skip(`no browser build in ${BUILD} (run ./scripts/build-web)`);
let chromiumPath = "";
for (const name of ["chromium", "chromium-browser"]) {
  try {
    chromiumPath = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    if (chromiumPath) break;
  } catch {}
}
if (!chromiumPath) skip("no chromium on PATH (run tests/web/setup)");
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  skip("playwright-core is not installed (run tests/web/setup)");
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// --- A static server for the build, on a free loopback port ---
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  let p = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  if (p === "/") p = "/index.html";
  const file = path.join(BUILD, path.normalize(p));
  if (!file.startsWith(BUILD + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const BASE = `http://127.0.0.1:${server.address().port}/`;
fs.mkdirSync(SHOTS, { recursive: true });

const browser = await chromium.launch({
  executablePath: chromiumPath,
  // Software WebGL: there is no GPU here.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required"],
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const stats = (page) => page.evaluate(() => window.aeroduelStats || null);

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await stats(page);
    if (s && test(s)) {
      check(true, what);
      return s;
    }
    if (Date.now() > end) {
      check(false, `${what} (within ${seconds} s; last state ${JSON.stringify(s)})`);
      return s;
    }
    await sleep(250);
  }
}

function watchLog(page, errors) {
  page.on("console", (m) => {
    const t = m.text();
    if (/\[error\]/.test(t) || /Aborted|RuntimeError/.test(t)) errors.push(t);
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
}

async function shot(page, name) {
  const file = path.join(SHOTS, name);
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}

// The touch layout's reference canvas is 1280x720, scaled by the geometric
// mean of the two axes; these are its controls' centres.
function layout(width, height) {
  const s = Math.sqrt((width / 1280) * (height / 720));
  return {
    stick: { x: width - 175 * s, y: height - 290 * s, reach: 110 * s },
    gun: { x: 250 * s, y: height - 120 * s },
    missile: { x: 390 * s, y: height - 250 * s },
    thrustBottom: { x: 78 * s, y: height - 70 * s },
    thrustTop: { x: 78 * s, y: height - 360 * s },
  };
}

async function framesPerSecond(page, seconds) {
  const a = await stats(page);
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const b = await stats(page);
  return ((b.frames - a.frames) * 1000) / (Date.now() - t0);
}

// ---------------------------------------------------------------- phone
{
  const W = 844, H = 390; // a phone held in landscape
  const context = await browser.newContext({
    viewport: { width: W, height: H },
    isMobile: true,
    hasTouch: true,
    deviceScaleFactor: 1,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.0.0 Mobile Safari/537.36",
  });
  const page = await context.newPage();
  const errors = [];
  watchLog(page, errors);
  await page.goto(BASE);
  let s = await waitFor(page, "the main menu draws", (s) => s.scene === "MainMenu" && s.frames >= 3, 90);
  check(s && s.mobile, "a phone's browser counts as the mobile platform");
  console.log(`     time to the first menu frame: ${s ? Math.round(s.firstFrameMs) : "?"} ms`);
  await sleep(1500);
  await shot(page, "1-phone-menu.png");

  // PLAY, the menu's first button, by tap.
  await page.touchscreen.tap(0.152 * W, 0.6 * H);
  s = await waitFor(page, "PLAY opens a mission through the loading scene", (s) => /^F(18|22|35)$/.test(s.scene) && s.player, 120);
  check(s && s.player && s.player.touchInput, "touch controls fly the aircraft without any setting");
  await sleep(4000);
  await shot(page, "2-phone-mission.png");
  const fps = await framesPerSecond(page, 8);
  console.log(`     mission frame rate (software WebGL, ${W}x${H}): ${fps.toFixed(1)} fps`);

  // Two fingers: the stick pushed right and the thrust pulled up.
  const L = layout(W, H);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const stick = { x: L.stick.x, y: L.stick.y, id: 1 };
  const thrust = { x: L.thrustBottom.x, y: L.thrustBottom.y, id: 2 };
  await touch("touchStart", [stick]);
  await touch("touchStart", [stick, thrust]);
  for (let i = 1; i <= 6; ++i) {
    const f = i / 6;
    await touch("touchMove", [
      { ...stick, x: L.stick.x + L.stick.reach * f },
      { ...thrust, y: L.thrustBottom.y + (L.thrustTop.y - L.thrustBottom.y) * f },
    ]);
    await sleep(120);
  }
  s = await waitFor(page, "the stick steers", (s) => s.player && Math.abs(s.player.roll) > 0.3, 10);
  const steered = s && s.player;
  check(steered && steered.speed > 0.5, `the thrust slider under a second finger opens the throttle (${steered && steered.speed.toFixed(2)})`);
  await shot(page, "3-phone-steering.png");
  await touch("touchEnd", []);
  s = await waitFor(page, "the stick returns when let go", (s) => s.player && Math.abs(s.player.roll) < 0.05, 10);

  // The gun while held, then a missile.
  const shotsBefore = s.player.shots, missilesBefore = s.player.missiles;
  await touch("touchStart", [{ x: L.gun.x, y: L.gun.y, id: 3 }]);
  await sleep(1500);
  s = await waitFor(page, "holding GUN fires the gun", (s) => s.player && s.player.shots > shotsBefore, 10);
  await shot(page, "4-phone-gun.png");
  await touch("touchEnd", []);
  await page.touchscreen.tap(L.missile.x, L.missile.y);
  s = await waitFor(page, "tapping MSL launches a missile", (s) => s.player && s.player.missiles < missilesBefore, 10);
  await sleep(600);
  await shot(page, "5-phone-missile.png");

  // Tilt: the stick gives way to the device's orientation.
  await page.evaluate(() => Module.ccall("aeroduel_set_float_preference", null, ["string", "number"], ["UseGyroSystem", 1]));
  const tilt = (beta, gamma) =>
    page.evaluate(([b, g]) => window.dispatchEvent(new DeviceOrientationEvent("deviceorientation", { alpha: 0, beta: b, gamma: g })), [beta, gamma]);
  const rollFor = async (beta, gamma) => {
    for (let i = 0; i < 8; ++i) {
      await tilt(beta, gamma);
      await sleep(100);
    }
    const t = await stats(page);
    return { roll: t.player.roll, acceleration: t.acceleration };
  };
  // Held in landscape and leaning back, turned like a wheel one way and the other.
  const one = await rollFor(25, -40);
  const other = await rollFor(-25, -40);
  check(Math.hypot(one.acceleration.x, one.acceleration.y, one.acceleration.z) > 0.9, `orientation events give a 1 g reading (${JSON.stringify(one.acceleration)})`);
  check(Math.abs(one.roll - other.roll) > 0.3 && Math.sign(one.roll) !== Math.sign(other.roll), `tilting one way and the other rolls both ways (${one.roll.toFixed(2)}, ${other.roll.toFixed(2)})`);
  await shot(page, "6-phone-tilt.png");

  // A hidden page pauses the mission.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  s = await waitFor(page, "hiding the page pauses the mission", (s) => s.player && s.player.paused, 10);
  await sleep(500);
  await shot(page, "7-phone-paused.png");

  // The tilt setting survives a reload (the browser's storage).
  await sleep(800);
  await page.reload();
  await waitFor(page, "the reloaded page draws its menu", (s) => s.scene === "MainMenu" && s.frames >= 2, 90);
  const kept = await page.evaluate(() => Module.ccall("aeroduel_get_float_preference", "number", ["string", "number"], ["UseGyroSystem", -1]));
  check(kept === 1, `settings survive a reload (UseGyroSystem = ${kept})`);
  check(errors.length === 0, `no errors logged on the phone${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  await context.close();
}

// ---------------------------------------------------------------- desktop
{
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  watchLog(page, errors);
  // A standard-layout gamepad, left stick pushed right once the mission runs.
  await page.addInitScript(() => {
    const pad = {
      id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 0,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.__pad = pad;
    navigator.getGamepads = () => [pad];
  });
  await page.goto(BASE + "?scene=F22");
  let s = await waitFor(page, "a desktop browser opens the mission", (s) => s.scene === "F22" && s.player, 120);
  check(s && !s.mobile && s.player && !s.player.touchInput, "a desktop browser shows no touch controls");
  await sleep(3000);
  await page.evaluate(() => { window.__pad.axes[0] = 1; window.__pad.timestamp++; });
  s = await waitFor(page, "the gamepad's left stick rolls the aircraft", (s) => s.player && Math.abs(s.player.roll) > 0.5, 10);
  await shot(page, "8-desktop-gamepad.png");
  await page.evaluate(() => { window.__pad.axes[0] = 0; window.__pad.timestamp++; });
  check(errors.length === 0, `no errors logged on the desktop${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  await context.close();

  // Keyboard play: no gamepad at the mission's start.
  const keys = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const kpage = await keys.newPage();
  await kpage.goto(BASE + "?scene=F35");
  s = await waitFor(kpage, "the keyboard mission starts", (s) => s.scene === "F35" && s.player, 120);
  await sleep(2000);
  await kpage.keyboard.down("KeyL");
  s = await waitFor(kpage, "holding L rolls the aircraft", (s) => s.player && Math.abs(s.player.roll) > 0.5, 10);
  await kpage.keyboard.up("KeyL");
  await shot(kpage, "9-desktop-keyboard.png");
  await keys.close();
}

await browser.close();
server.close();
console.log(failures.length ? `${failures.length} check(s) failed` : "all browser checks passed");
process.exit(failures.length ? 1 : 0);
