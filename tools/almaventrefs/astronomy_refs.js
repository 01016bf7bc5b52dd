// Reference events from the npm package astronomy-engine (run by node), for the tests of the
// events library. Every instant is printed as a TT Julian date (astronomy-engine's tt + J2000)
// so the tests compare in dynamical time, free of either side's ET - UT.
//
//   node tools/almaventrefs/astronomy_refs.js > almavent/tests/data/astronomy_refs.txt
//
// Lines: <section> <fields...>
//   lunar <ttJD peak> <kind> <sd_penum min> <sd_partial min> <sd_total min>
//   solar <ttJD peak> <kind> <obscuration or 0> <lat> <lon>
//   elong <planet> <ttJD> <elongation deg>
//   transit <planet> <ttJD start> <ttJD peak> <ttJD finish> <separation arcmin>
const path = require('path');
const A = require(path.join(__dirname, '../../bench/node/node_modules/astronomy-engine'));

const J2000 = 2451545.0;
const out = [];
const tt = (t) => (t.tt + J2000).toFixed(7);

// Eclipses 1900-2100 (global).
{
  let e = A.SearchLunarEclipse(A.MakeTime(new Date(Date.UTC(1900, 0, 1))));
  while (e.peak.tt + J2000 < 2488434.5) {
    out.push(`lunar ${tt(e.peak)} ${e.kind} ${e.sd_penum.toFixed(2)} ${e.sd_partial.toFixed(2)} ${e.sd_total.toFixed(2)}`);
    e = A.NextLunarEclipse(e.peak);
  }
  let s = A.SearchGlobalSolarEclipse(A.MakeTime(new Date(Date.UTC(1900, 0, 1))));
  while (s.peak.tt + J2000 < 2488434.5) {
    const lat = s.latitude === undefined ? 0 : s.latitude, lon = s.longitude === undefined ? 0 : s.longitude;
    out.push(`solar ${tt(s.peak)} ${s.kind} ${(s.obscuration || 0).toFixed(4)} ${lat.toFixed(3)} ${lon.toFixed(3)}`);
    s = A.NextGlobalSolarEclipse(s.peak);
  }
}

// Greatest elongations of Mercury and Venus, 2000-2030.
{
  const start = A.MakeTime(new Date(Date.UTC(2000, 0, 1))), endJD = 2462502.5;
  for (const [name, body] of [['mercury', A.Body.Mercury], ['venus', A.Body.Venus]]) {
    let t = start;
    for (;;) {
      const e = A.SearchMaxElongation(body, t);
      if (e.time.tt + J2000 > endJD) break;
      out.push(`elong ${name} ${tt(e.time)} ${e.elongation.toFixed(4)}`);
      t = e.time.AddDays(1);
    }
  }
}

// Transits of Venus (2004, 2012) and Mercury (2003, 2006, 2016, 2019): geocentric contacts.
for (const [name, body, count] of [['venus', A.Body.Venus, 2], ['mercury', A.Body.Mercury, 4]]) {
  let tr = A.SearchTransit(body, A.MakeTime(new Date(Date.UTC(2003, 0, 1))));
  for (let k = 0; k < count; ++k) {
    out.push(`transit ${name} ${tt(tr.start)} ${tt(tr.peak)} ${tt(tr.finish)} ${tr.separation.toFixed(3)}`);
    tr = A.NextTransit(body, tr.finish);
  }
}

console.log(out.join('\n'));
