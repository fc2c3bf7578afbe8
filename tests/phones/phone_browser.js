// What drives Debian's chromium against the real program's phone page, for the browser test and
// the press-to-screen benchmark alike: headless chromium through puppeteer-core (found on
// NODE_PATH), a phone as a browser context of its own, waits on its status line and on the record.
"use strict";
const puppeteer = require("puppeteer-core");
const fs = require("fs");

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls test every 50 ms until it gives a truthy value (returned), or null after limitMs.
async function waitFor(test, limitMs = 10000) {
  const until = Date.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) return null;
    await sleep(50);
  }
}

// The record's lines so far, parsed.
function recordLines(recordPath) {
  return fs.readFileSync(recordPath, "utf8").split("\n").filter((l) => l).map((l) => JSON.parse(l));
}

const statusOf = (page) => page.$eval("#status", (e) => e.textContent);

// Waits for the page's status line to be wanted (a string, or a RegExp it matches); gives the
// status line as it stands then.
async function waitStatus(page, wanted, limitMs = 10000) {
  const matches = (s) => (wanted instanceof RegExp ? wanted.test(s) : s === wanted);
  const got = await waitFor(async () => { const s = await statusOf(page); return matches(s) ? s : null; }, limitMs);
  return got !== null ? got : await statusOf(page);
}

// Headless chromium with a profile of its own; root (as in CI) needs --no-sandbox.
function launch(profileDir) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, userDataDir: profileDir,
    protocolTimeout: 30000 });
}

// A phone: a browser context of its own (its own storage, so its own token) with the joining
// page loaded.
async function openPhone(browser, url) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.goto(url);
  return page;
}

// The middle of the page's button, in the page's CSS pixels.
async function buttonCentre(page) {
  const box = await (await page.$("#buzz")).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

module.exports = { sleep, waitFor, recordLines, statusOf, waitStatus, launch, openPhone, buttonCentre };
