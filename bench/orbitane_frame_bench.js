// astronomy-engine's rate for the frame of orbitane_frame_bench, run by that program with
// node: for the Sun, the Moon and the eight planets Mercury to Pluto (the Earth excepted),
// the apparent place of date (Equator with aberration), the magnitude (Illumination) and the
// horizon coordinates without refraction (Horizon), at 1,000 consecutive minutes and at 1,000
// random instants of 1900-2100. Prints one line per case: name, nanoseconds per frame.
'use strict';
const path = require('path');
const modules = process.argv[2] || path.join(__dirname, 'node', 'node_modules');
const Astronomy = require(path.join(modules, 'astronomy-engine'));

const B = Astronomy.Body;
const bodies = [B.Sun, B.Moon, B.Mercury, B.Venus, B.Mars, B.Jupiter, B.Saturn, B.Uranus, B.Neptune, B.Pluto];
const observer = new Astronomy.Observer(48.2, 16.37, 180.0);

function frame(time) {
  let sum = 0;
  for (const body of bodies) {
    const eq = Astronomy.Equator(body, time, observer, true, true);
    const mag = Astronomy.Illumination(body, time).mag;
    const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec, null);
    sum += mag + hor.altitude;
  }
  return sum;
}

function measure(times) {
  let sink = 0;
  for (let i = 0; i < 200; ++i) sink += frame(times[i % times.length]);  // warm up the JIT
  let frames = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < 1500000000n) {
    for (let i = 0; i < times.length; ++i) sink += frame(times[i]);
    frames += times.length;
    elapsed = process.hrtime.bigint() - start;
  }
  if (sink === 42) console.log('');
  return Number(elapsed) / frames;
}

// 2026 January 1, 20:00 UT onward, minute by minute (days from J2000 in UT).
const minutes = [];
for (let k = 0; k < 1000; ++k) minutes.push(Astronomy.MakeTime(9496.3333 + k / 1440));
// Random instants 1900-2100 from the same generator as the C++ side (a 64-bit LCG).
let state = 12345n;
const random = [];
for (let k = 0; k < 1000; ++k) {
  state = (state * 6364136223846793005n + 1442695040888963407n) & ((1n << 64n) - 1n);
  const u = Number(state >> 11n) / 9007199254740992;
  random.push(Astronomy.MakeTime(-36524.5 + u * 73049.0));
}
console.log(`minutes ${measure(minutes).toFixed(1)}`);
console.log(`random ${measure(random).toFixed(1)}`);
