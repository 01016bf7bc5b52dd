// astronomy-engine's times for the cases of almavent_bench, run by that program with node:
// every global solar and lunar eclipse of 1000 years (2000-3000), every Moon phase (quarter)
// of 100 years (2000-2100), and the rise and set of the Sun and the Moon for every day of ten
// years (2000-2010) at 55 N 37 E. Prints one line per case: name, nanoseconds per run.
'use strict';
const path = require('path');
const modules = process.argv[2] || path.join(__dirname, 'node', 'node_modules');
const A = require(path.join(modules, 'astronomy-engine'));

function time(fn) {
  fn();  // warm the JIT
  const start = process.hrtime.bigint();
  fn();
  return Number(process.hrtime.bigint() - start);
}

const y2000 = A.MakeTime(new Date(Date.UTC(2000, 0, 1)));
const y3000 = A.MakeTime(new Date(Date.UTC(3000, 0, 1)));
const y2100 = A.MakeTime(new Date(Date.UTC(2100, 0, 1)));

console.log(`eclipses/solar ${time(() => {
  let n = 0;
  for (let e = A.SearchGlobalSolarEclipse(y2000); e.peak.ut < y3000.ut; e = A.NextGlobalSolarEclipse(e.peak)) ++n;
  return n;
})}`);
console.log(`eclipses/lunar ${time(() => {
  let n = 0;
  for (let e = A.SearchLunarEclipse(y2000); e.peak.ut < y3000.ut; e = A.NextLunarEclipse(e.peak)) ++n;
  return n;
})}`);
console.log(`moonphases ${time(() => {
  let n = 0;
  for (let q = A.SearchMoonQuarter(y2000); q.time.ut < y2100.ut; q = A.NextMoonQuarter(q)) ++n;
  return n;
})}`);
const observer = new A.Observer(55, 37, 100);
for (const [name, body] of [['sun', A.Body.Sun], ['moon', A.Body.Moon]]) {
  console.log(`riseset/${name} ${time(() => {
    let n = 0;
    for (let d = 0; d < 3653; ++d) {
      const t = y2000.AddDays(d);
      if (A.SearchRiseSet(body, observer, +1, t, 1)) ++n;
      if (A.SearchRiseSet(body, observer, -1, t, 1)) ++n;
      if (A.SearchHourAngle(body, observer, 0, t)) ++n;
    }
    return n;
  })}`);
}
