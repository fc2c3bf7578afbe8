// The fair order through a real network path: phones_fairness_test.sh runs the program; here two
// phones of our own (the page's protocol over a WebSocket, each with a clock far off the
// program's) reach it through delaying TCP proxies, press in races, and the record is checked.
//   node phones_fairness_test.js URL RECORD
// Phone A is 60 ms away and phone B 5 ms, each way, both with +-15 ms of jitter (each proxy keeps
// its stream's order, as TCP does). In each race A presses GAP ms before B; the true moments are
// CLOCK_MONOTONIC (process.hrtime), the record's stamps are on the same clock.
"use strict";
const fs = require("fs");
const net = require("net");
const { upgradeRequest, frame, takeFrames } = require("./ws_frames.js");

const [url, recordPath] = process.argv.slice(2);
const { hostname: host, port: portText, searchParams } = new URL(url);
const port = Number(portText);
const code = searchParams.get("j");
const RACES = 50;
const JITTER_MS = 15;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const nowUs = () => Number(process.hrtime.bigint() / 1000n);
const recordLines = () => fs.readFileSync(recordPath, "utf8").split("\n").filter((l) => l).map((l) => JSON.parse(l));

// A proxy on an ephemeral port: each chunk goes on delayMs +- JITTER_MS later, never before the
// chunk ahead of it on its stream.
function delayingProxy(delayMs) {
  return new Promise((done) => {
    const server = net.createServer((client) => {
      const upstream = net.connect(port, host);
      const pipe = (from, to) => {
        let last = 0;
        from.on("data", (d) => {
          const due = Math.max(last, Date.now() + Math.max(0, delayMs + (Math.random() * 2 - 1) * JITTER_MS));
          last = due;
          setTimeout(() => to.writable && to.write(d), due - Date.now());
        });
        from.on("close", () => setTimeout(() => to.destroy(), Math.max(0, last - Date.now()) + 1));
        from.on("error", () => {});
      };
      pipe(client, upstream);
      pipe(upstream, client);
    });
    server.listen(0, "127.0.0.1", () => done(server));
  });
}

// A phone of our own whose clock reads offsetMs ahead of the program's, answering pings as the
// page does, through the proxy at proxyPort.
function phone(proxyPort, offsetMs) {
  return new Promise((done) => {
    const pageMs = (us = nowUs()) => us / 1000 + offsetMs;
    const socket = net.connect(proxyPort, "127.0.0.1");
    const self = { socket, joined: false, send: (m) => socket.write(frame(1, JSON.stringify(m))), pageMs };
    let head = "";
    let pending = Buffer.alloc(0);
    socket.on("connect", () => socket.write(upgradeRequest(host, port, `/ws?j=${code}`,
      `User-Agent: fairness ${offsetMs}\r\n`)));
    socket.on("data", (d) => {
      if (!self.upgraded) {
        head += d.toString("latin1");
        const end = head.indexOf("\r\n\r\n");
        if (end < 0) return;
        self.upgraded = head.startsWith("HTTP/1.1 101");
        if (!self.upgraded) { done(null); return; }
        pending = Buffer.from(head.slice(end + 4), "latin1");
        self.send({ t: "hello", token: "" });
      } else {
        pending = Buffer.concat([pending, d]);
      }
      const { frames, rest } = takeFrames(pending);
      pending = rest;
      for (const f of frames) {
        const p2 = pageMs();
        const m = f.opcode === 1 ? JSON.parse(f.payload.toString("utf8")) : {};
        if (m.t === "ping") self.send({ t: "pong", id: m.id, p2, p3: pageMs() });
        if (m.t === "welcome" && !self.joined) { self.joined = true; done(self); }
      }
    });
    socket.on("error", () => done(null));
  });
}

// One setting: GAP ms between A's press and B's. Returns per race what the record said.
async function races(a, b, slotA, slotB, gapMs) {
  const results = [];
  for (let race = 0; race < RACES; race++) {
    const from = recordLines().length;
    // Each press's true moment is the one reading its page stamp is made from.
    const aTrue = nowUs();
    a.send({ t: "down", p: a.pageMs(aTrue) });
    const bAt = aTrue + gapMs * 1000;
    while (nowUs() < bAt) { /* the 1 ms gap needs better than a timer */ }
    const bTrue = nowUs();
    b.send({ t: "down", p: b.pageMs(bTrue) });
    await sleep(100);
    a.send({ t: "up", p: a.pageMs() });
    b.send({ t: "up", p: b.pageMs() });
    await sleep(350);  // both presses through the proxies and past the decision
    const presses = recordLines().slice(from).filter((l) => l.event === "press");
    const pa = presses.find((l) => l.slot === slotA), pb = presses.find((l) => l.slot === slotB);
    if (!pa || !pb) { results.push({ missing: true }); continue; }
    const tie = !!(pa.tie_within_uncertainty && pb.tie_within_uncertainty);
    results.push({ aFirst: presses.indexOf(pa) < presses.indexOf(pb), tie,
      errA: pa.t_us - aTrue, errB: pb.t_us - bTrue, uA: pa.uncertainty_us, uB: pb.uncertainty_us });
  }
  return results;
}

function summary(name, results) {
  const ok = results.filter((r) => !r.missing);
  const abs = ok.flatMap((r) => [Math.abs(r.errA), Math.abs(r.errB)]).sort((x, y) => x - y);
  const stated = ok.flatMap((r) => [r.uA, r.uB]).sort((x, y) => x - y);
  const errA = ok.map((r) => r.errA), errB = ok.map((r) => r.errB);
  const mean = (v) => v.reduce((s, x) => s + x, 0) / Math.max(1, v.length);
  const ms = (us) => (us / 1000).toFixed(2);
  console.log(`${name}: ${ok.length} races, A first ${ok.filter((r) => r.aFirst && !r.tie).length}, ` +
    `ties ${ok.filter((r) => r.tie).length}, B first ${ok.filter((r) => !r.aFirst && !r.tie).length}; ` +
    `stamp error A mean ${ms(mean(errA))} ms, B mean ${ms(mean(errB))} ms, |error| median ` +
    `${ms(abs[Math.floor(abs.length / 2)] || 0)} max ${ms(abs[abs.length - 1] || 0)} ms; uncertainty stated ` +
    `median ${ms(stated[Math.floor(stated.length / 2)] || 0)} max ${ms(stated[stated.length - 1] || 0)} ms`);
}

async function main() {
  const proxyA = await delayingProxy(60), proxyB = await delayingProxy(5);
  const a = await phone(proxyA.address().port, 7_000_123.4);   // a clock far ahead
  const b = await phone(proxyB.address().port, -3_210_987.6);  // and one far behind
  check(a && b, "both phones join through their proxies");
  if (!a || !b) process.exit(1);
  const devices = () => recordLines().filter((l) => l.event === "device" && l.source === "phone");
  for (let i = 0; i < 100 && devices().length < 2; i++) await sleep(50);
  const [slotA, slotB] = devices().map((d) => d.slot);
  await sleep(3000);  // the quick pings after a connect, and a few at the usual pace

  const far = await races(a, b, slotA, slotB, 20);
  summary("A 20 ms before B", far);
  check(far.every((r) => !r.missing && r.aFirst && !r.tie), "A first, 20 ms ahead, in each of 50 races");

  const close = await races(a, b, slotA, slotB, 1);
  summary("A 1 ms before B", close);
  check(close.every((r) => !r.missing && (r.aFirst || r.tie)), "1 ms apart: right or a tie in each of 50 races");
  // Wrong by no more than what the record states: a press out of order lies within both
  // uncertainties of the other.
  const ok = (r) => r.aFirst || r.tie || Math.abs(r.errA - r.errB) <= r.uA + r.uB + 1000;
  check(close.every(ok), "never out of order by more than the uncertainty stated");

  a.socket.destroy();
  b.socket.destroy();
  proxyA.close();
  proxyB.close();
  process.exit(failures === 0 ? 0 : 1);
}
main().catch((e) => { console.log(`FAIL: ${e.stack}`); process.exit(1); });
