// astronomy-engine's rates for the cases of orbitane_series_bench, run by that program with
// node: heliocentric Earth and Jupiter (its truncated VSOP87) at J2000, +-1000 and +-3000
// years, and the geocentric Moon (GeoMoon, and GeoMoonState with velocity).
// Prints one line per case: name, nanoseconds per call.
'use strict';
const path = require('path');
const modules = process.argv[2] || path.join(__dirname, 'node', 'node_modules');
const Astronomy = require(path.join(modules, 'astronomy-engine'));

function measure(fn) {
  // Warm up the JIT, then time batches until half a second has passed.
  for (let i = 0; i < 2000; ++i) fn(i);
  let calls = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < 500000000n) {
    for (let i = 0; i < 1000; ++i) fn(i);
    calls += 1000;
    elapsed = process.hrtime.bigint() - start;
  }
  return Number(elapsed) / calls;
}

const cases = [];
for (const [label, body] of [['Earth', Astronomy.Body.Earth], ['Jupiter', Astronomy.Body.Jupiter]]) {
  for (const years of [0, -1000, 1000, -3000, 3000]) {
    // Slightly different instants per call, so nothing can be cached between calls.
    const times = [];
    for (let k = 0; k < 64; ++k) times.push(Astronomy.MakeTime(years * 365.25 + k * 0.37));
    cases.push([`${label}/${years}`, (i) => Astronomy.HelioVector(body, times[i & 63])]);
  }
}
const moonTimes = [];
for (let k = 0; k < 64; ++k) moonTimes.push(Astronomy.MakeTime(9000 + k * 0.37));
cases.push(['Moon/position', (i) => Astronomy.GeoMoon(moonTimes[i & 63])]);
cases.push(['Moon/velocity', (i) => Astronomy.GeoMoonState(moonTimes[i & 63])]);

for (const [name, fn] of cases) console.log(`${name} ${measure(fn).toFixed(1)}`);
