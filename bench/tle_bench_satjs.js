// Propagations per second of satellite.js (npm) for the two-line-element benchmark.
// Usage: node tle_bench_satjs.js <node_modules folder>
// Prints one line per case: "<satellite> <days> propagate <per second> sgp4 <per second>".
'use strict';
const path = require('path');
const satellite = require(path.join(process.argv[2], 'satellite.js'));

const sets = {
  near: ['1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985',
         '2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774'],
  deep: ['1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814',
         '2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380'],
  geo: ['1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190',
        '2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891'],
  free: ['1 04632U 70093B   04031.91070959 -.00000084  00000-0  10000-3 0  9955',
         '2 04632  11.4628 273.1101 1450506 207.6000 143.9350  1.20231981 44145'],
};

// Calls fn(i) repeatedly for about `seconds`; returns calls per second.
function rate(fn, seconds) {
  let n = 0, sink = 0;
  const start = process.hrtime.bigint();
  const budget = BigInt(Math.round(seconds * 1e9));
  let elapsed = 0n;
  while (elapsed < budget) {
    for (let k = 0; k < 1000; ++k) sink += fn();
    n += 1000;
    elapsed = process.hrtime.bigint() - start;
  }
  if (Number.isNaN(sink)) console.error('no result');
  return n / (Number(elapsed) / 1e9);
}

for (const [name, lines] of Object.entries(sets)) {
  for (const days of [1, 30, 365]) {
    const satrec = satellite.twoline2satrec(lines[0], lines[1]);
    const epochMs = (satrec.jdsatepoch - 2440587.5) * 86400000;
    const date = new Date(epochMs + days * 86400000);
    const minutes = days * 1440;
    const viaPropagate = () => satellite.propagate(satrec, date).position.x;
    const viaSgp4 = () => satellite.sgp4(satrec, minutes).position.x;
    rate(viaPropagate, 0.2);  // warm-up for the JIT
    const p = rate(viaPropagate, 1.0);
    rate(viaSgp4, 0.2);
    const s = rate(viaSgp4, 1.0);
    console.log(`${name} ${days} propagate ${p.toFixed(0)} sgp4 ${s.toFixed(0)}`);
  }
}
