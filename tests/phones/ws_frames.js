// The phone protocol's WebSocket framing by hand, for the tests that speak it themselves (so that
// they can also make frames wrong on purpose, or keep a clock of their own): the upgrade request,
// a client's masked frame, and the server's unmasked frames taken off a byte stream.
"use strict";
const crypto = require("crypto");

// The upgrade request for path on host:port; extraHeaders are whole header lines.
function upgradeRequest(host, port, path, extraHeaders = "") {
  return `GET ${path} HTTP/1.1\r\nHost: ${host}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
    `Sec-WebSocket-Key: ${crypto.randomBytes(16).toString("base64")}\r\nSec-WebSocket-Version: 13\r\n` +
    `${extraHeaders}\r\n`;
}

// One frame as a client sends it (masked), of any length; opcode 1 is text, 2 binary.
function frame(opcode, payload) {
  const mask = crypto.randomBytes(4);
  const body = Buffer.from(payload);
  const n = body.length;
  const head = n < 126 ? Buffer.from([0x80 | opcode, 0x80 | n])
    : n < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, n >> 8, n & 255])
    : Buffer.concat([Buffer.from([0x80 | opcode, 0x80 | 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(n)); return b; })()]);
  for (let i = 0; i < n; i++) body[i] ^= mask[i & 3];
  return Buffer.concat([head, mask, body]);
}

// The whole server frames (unmasked, under 64 KiB) at the start of pending, and what is left:
// { frames: [{ opcode, payload }], rest }.
function takeFrames(pending) {
  const frames = [];
  for (;;) {
    if (pending.length < 2) break;
    let n = pending[1] & 127, at = 2;
    if (n === 126) { if (pending.length < 4) break; n = pending.readUInt16BE(2); at = 4; }
    if (pending.length < at + n) break;
    frames.push({ opcode: pending[0] & 15, payload: pending.subarray(at, at + n) });
    pending = pending.subarray(at + n);
  }
  return { frames, rest: pending };
}

module.exports = { upgradeRequest, frame, takeFrames };
