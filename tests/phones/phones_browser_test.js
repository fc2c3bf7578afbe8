// The browser side of phones_browser_test.sh: two phones' pages in headless Chromium against the
// real program, then bad input straight at its server while the pages stay joined.
//   node phones_browser_test.js URL RECORD PROFILE_DIR
"use strict";
const http = require("http");
const net = require("net");
const crypto = require("crypto");
const { sleep, waitFor, recordLines: readRecord, statusOf, waitStatus, launch, openPhone, buttonCentre } =
  require("./phone_browser.js");
const { upgradeRequest, frame, takeFrames } = require("./ws_frames.js");

const [url, recordPath, profileDir] = process.argv.slice(2);
const { hostname: host, port: portText, searchParams } = new URL(url);
const port = Number(portText);
const code = searchParams.get("j");

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures++;
}
const recordLines = () => readRecord(recordPath);

// A pointer press of a page's button as a finger makes it: down, held, up.
async function press(page, holdMs = 80) {
  const { x, y } = await buttonCentre(page);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(holdMs);
  await page.mouse.up();
}

// One plain HTTP request; resolves with its status, or "closed" when the server ended it unanswered.
function request(path, headers = {}) {
  return new Promise((done) => {
    const req = http.get({ host, port, path, headers, agent: false }, (res) => {
      let body = "";
      res.on("data", (d) => (body += d));
      res.on("end", () => done({ status: res.statusCode, body }));
    });
    req.on("error", () => done({ status: "closed", body: "" }));
    req.setTimeout(5000, () => { req.destroy(); done({ status: "timeout", body: "" }); });
  });
}

// A WebSocket of our own (the protocol by hand, so frames can be made wrong on purpose). Resolves
// with the socket once upgraded, or null.
function rawSocket(path) {
  return new Promise((done) => {
    const socket = net.connect(port, host);
    let head = "";
    socket.on("connect", () => socket.write(upgradeRequest(host, port, path)));
    socket.on("data", function first(d) {
      head += d.toString("latin1");
      if (!head.includes("\r\n\r\n")) return;
      socket.removeListener("data", first);
      done(head.startsWith("HTTP/1.1 101") ? socket : (socket.destroy(), null));
    });
    socket.on("error", () => done(null));
    socket.setTimeout(5000, () => { socket.destroy(); done(null); });
  });
}
// Collects the server's text messages on socket (unmasked frames), parsed, into an array.
function messagesOf(socket) {
  const messages = [];
  let pending = Buffer.alloc(0);
  socket.on("data", (d) => {
    const { frames, rest } = takeFrames(Buffer.concat([pending, d]));
    pending = rest;
    for (const f of frames) if (f.opcode === 1) messages.push(JSON.parse(f.payload.toString("utf8")));
  });
  socket.on("error", () => {});
  return messages;
}

// Whether the server ends the socket within limitMs after data is written.
function closesAfter(socket, data, limitMs = 3000) {
  return new Promise((done) => {
    const timer = setTimeout(() => { socket.destroy(); done(false); }, limitMs);
    socket.on("close", () => { clearTimeout(timer); done(true); });
    socket.on("error", () => {});
    socket.write(data);
  });
}

async function main() {
  const browser = await launch(profileDir);
  try {
    // Each phone is a browser of its own: its own storage, so its own token.
    const phoneA = await openPhone(browser, url);
    check(/^(joined as buzzer 1|open)$/.test(await waitStatus(phoneA, /^(joined as buzzer 1|open)$/)),
      "the first phone joins as buzzer 1");
    const phoneB = await openPhone(browser, url);
    check(/^(joined as buzzer 2|open)$/.test(await waitStatus(phoneB, /^(joined as buzzer 2|open)$/)),
      "the second phone joins as buzzer 2");
    check(await waitStatus(phoneA, "open") === "open", "the question opens on the first phone");
    const phoneDevices = () => recordLines().filter((l) => l.event === "device" && l.source === "phone");
    check(await waitFor(() => phoneDevices().length === 2), "the record lists both phones as devices");

    await press(phoneA);
    const inFirst = await waitStatus(phoneA, "in at position 1");
    check(inFirst === "in at position 1", `the first phone is in at position 1 (${inFirst})`);
    check(/^answering: /.test(await waitStatus(phoneB, /^answering: /)), "the second phone says who answers");
    const lines = recordLines();
    const slotA = phoneDevices()[0].slot;
    check(lines.some((l) => l.event === "press" && l.slot === slotA && l.line === 1), "the record has the phone's press on line 1");
    // The release is held like every report until the slowest phone could have told an earlier one.
    check(await waitFor(() => recordLines().some((l) => l.event === "release" && l.slot === slotA)),
      "the record has the phone's release");
    check(lines.some((l) => l.event === "buzz" && l.line === 1 && l.position === 1), "the record has the buzz in first place");

    // A reload keeps the buzzer: the token in the page's storage gives it back.
    await phoneA.reload();
    const back = await waitStatus(phoneA, "in at position 1");
    check(back === "in at position 1", `after a reload the phone has its buzzer back (${back})`);
    check(phoneDevices().length === 2, "a reload joins no new device");

    // Bad requests: each refused, nothing else.
    const wrong = code.replace(/./, (c) => (c === "a" ? "b" : "a"));
    for (const [what, path, wanted] of [["no code", "/", 403], ["a wrong code", `/?j=${wrong}`, 403],
      ["a short code", `/?j=${code.slice(0, 6)}`, 403], ["the socket without a code", "/ws", 403],
      ["a file of the system", `/../../etc/passwd?j=${code}`, 404], ["the icon", `/icon.svg?j=${code}`, 200],
      ["the icon without a code", "/icon.svg", 403]]) {
      const r = await request(path);
      check(r.status === wanted && (wanted === 200 || r.body === ""), `${what}: ${r.status}`);
    }
    const huge = await request(`/?j=${code}`, { "X-Filler": "x".repeat(9000) });
    check(huge.status === 431 || huge.status === "closed", `huge headers: ${huge.status}`);

    // Bad frames: each closes its own connection only.
    const ws = `/ws?j=${code}`;
    for (const [what, data] of [["a 2 KiB message", frame(1, "x".repeat(2048))],
      ["a 1 MiB message", frame(1, "x".repeat(1 << 20))], ["garbage bytes", crypto.randomBytes(64)],
      ["a message that is not JSON", frame(1, "{not json")], ["a binary message", frame(2, "{}")],
      ["a press before the hello", frame(1, JSON.stringify({ t: "down", p: 1 }))],
      ["a hello with a number for a token", frame(1, JSON.stringify({ t: "hello", token: 5 }))]]) {
      const socket = await rawSocket(ws);
      check(socket !== null && await closesAfter(socket, data), `${what} closes its connection`);
    }
    check(await statusOf(phoneA) === "in at position 1" && await statusOf(phoneB) !== "connection lost",
      "the pages stayed joined through the bad frames");

    // A flood of messages is capped, not obeyed: a hundred presses in a burst make a few presses.
    const flooder = await rawSocket(ws);
    flooder.on("error", () => {});
    flooder.write(frame(1, JSON.stringify({ t: "hello" })));
    await sleep(200);
    const before = recordLines().filter((l) => l.event === "press").length;
    let burst = Buffer.alloc(0);
    for (let i = 0; i < 200; i++) burst = Buffer.concat([burst, frame(1, JSON.stringify({ t: i % 2 ? "up" : "down", p: i }))]);
    flooder.write(burst);
    await sleep(500);
    const pressed = recordLines().filter((l) => l.event === "press").length - before;
    check(pressed > 0 && pressed <= 25, `a burst of 100 presses made ${pressed} (capped)`);
    flooder.destroy();

    // A phone that goes silent with its button down: released after 2 s, the show not held up.
    const silent = await rawSocket(ws);
    const silentMessages = messagesOf(silent);
    silent.write(frame(1, JSON.stringify({ t: "hello" })));
    await waitFor(() => silentMessages.some((m) => m.t === "welcome"));
    const silentPhone = silentMessages.find((m) => m.t === "welcome").phone;
    silent.write(frame(1, JSON.stringify({ t: "down", p: 0 })));
    const slotOf = async (n) => (await waitFor(() => phoneDevices()[n]))?.slot;
    const silentSlot = await slotOf(silentPhone);
    const silentPress = await waitFor(() => recordLines().find((l) => l.event === "press" && l.slot === silentSlot));
    const silentRelease = await waitFor(() => recordLines().find((l) => l.event === "release" && l.slot === silentSlot), 5000);
    const heldMs = silentPress && silentRelease ? (silentRelease.t_us - silentPress.t_us) / 1000 : -1;
    check(heldMs >= 1900 && heldMs < 3500, `a silent phone's button is released after ${heldMs.toFixed(0)} ms`);

    // With four phones joined a fifth finds every buzzer taken.
    const fifth = await rawSocket(ws);
    const fifthMessages = messagesOf(fifth);
    fifth.write(frame(1, JSON.stringify({ t: "hello" })));
    const taken = await waitFor(() => fifthMessages.find((m) => m.t === "status" && m.text !== "waiting"));
    check(taken && taken.text === "all buzzers are taken", `a fifth phone: ${taken && taken.text}`);
    silent.destroy();
    fifth.destroy();

    // Joins are bounded for the run: past 32 phones a page is told all buzzers are taken and joins
    // no device, so whoever has the code cannot add devices without end.
    const extra = [];
    for (let i = phoneDevices().length; i < 40; i++) {
      const socket = await rawSocket(ws);
      const messages = messagesOf(socket);
      socket.write(frame(1, JSON.stringify({ t: "hello" })));
      extra.push({ socket, messages });
      await waitFor(() => messages.some((m) => m.t === "welcome" || m.t === "status"), 3000);
    }
    const welcomed = extra.filter((e) => e.messages.some((m) => m.t === "welcome")).length;
    const refused = extra.filter((e) => !e.messages.some((m) => m.t === "welcome") &&
      e.messages.some((m) => m.t === "status" && m.text === "all buzzers are taken")).length;
    await sleep(200);
    check(phoneDevices().length === 32 && welcomed + refused === extra.length && refused === 8,
      `joins are bounded: ${phoneDevices().length} phone devices, ${refused} pages refused`);
    extra.forEach((e) => e.socket.destroy());

    // 1,000 connections at once: none is served the page, the show goes on.
    const sockets = [];
    let served = 0, ended = 0;
    await new Promise((done) => {
      let settled = 0;
      for (let i = 0; i < 1000; i++) {
        const s = net.connect(port, host);
        sockets.push(s);
        let reply = "";
        s.on("connect", () => s.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
        s.on("data", (d) => { reply += d; });
        const finish = () => { if (s.counted) return; s.counted = true; if (/^HTTP\/1.1 200/.test(reply)) served++; ended++; if (++settled === 1000) done(); };
        s.on("close", finish);
        s.on("error", finish);
      }
      setTimeout(done, 15000);
    });
    sockets.forEach((s) => s.destroy());
    check(served === 0, `1,000 connections without the code: ${served} served`);
    check(ended === 1000, `1,000 connections: ${ended} ended by the server within 15 s`);
    check(await statusOf(phoneA) === "in at position 1", "the first phone stayed joined through the flood");
    await press(phoneB);
    check(await waitFor(() => recordLines().some((l) => l.event === "press" && l.slot !== slotA && l.slot !== null)),
      "a press on the second phone after the flood reaches the record");
  } finally {
    await browser.close();
  }
  console.log(failures === 0 ? "all browser checks passed" : `${failures} browser checks failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => { console.error(error); process.exit(1); });
