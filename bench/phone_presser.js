// The phone of bench_phone_press: the real program's page in Debian's headless chromium, its button
// touched through the DevTools protocol (Input.dispatchTouchEvent) on the benchmark's word.
//   node phone_presser.js URL PROFILE_DIR      (NODE_PATH: where puppeteer-core is installed)
// Prints "ready" once joined. Then for each line on standard input: "down" touches the button and
// prints "down MS", MS the pointerdown's timeStamp as the page saw it; "up" lifts the finger and
// prints "up"; "quit" closes the browser.
"use strict";
const path = require("path");
const readline = require("readline");
const { launch, buttonCentre, waitStatus } = require(path.join(__dirname, "../tests/phones/phone_browser.js"));

const [url, profileDir] = process.argv.slice(2);

async function main() {
  const browser = await launch(profileDir);
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport({ width: 400, height: 700, hasTouch: true, isMobile: true });
  await page.goto(url);
  const status = await waitStatus(page, /^(joined as buzzer \d+|open)$/);
  if (!/^(joined as buzzer \d+|open)$/.test(status)) throw new Error(`the page did not join: ${status}`);
  // What the page's own handler stamps the press with, kept to check the record against.
  await page.evaluate(() => {
    window.benchDowns = [];
    document.getElementById("buzz").addEventListener("pointerdown", (e) => window.benchDowns.push(e.timeStamp));
  });
  const cdp = await page.createCDPSession();
  const { x, y } = await buttonCentre(page);
  console.log("ready");

  for await (const line of readline.createInterface({ input: process.stdin })) {
    if (line === "down") {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      const stamp = await page.evaluate(() => window.benchDowns[window.benchDowns.length - 1]);
      console.log(`down ${stamp}`);
    } else if (line === "up") {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      console.log("up");
    } else if (line === "quit") {
      break;
    }
  }
  await browser.close();
}

main().catch((error) => {
  console.log(`error ${String(error).split("\n")[0]}`);
  process.exit(1);
});
