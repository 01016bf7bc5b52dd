// A query's answer does not depend on what the engine was asked before: the same queries at
// one instant, made on a fresh engine and after other histories (an instant a minute before,
// an hour before, a day after), agree. Velocities come from an evaluation of that instant and
// must agree to rounding; positions may come from a step, which keeps the precision stated in
// ss_object.h (the Earth within 2 m of its series, the other planets within 2e-10 of their
// orbit's size, satellites within 1e-9 AU of their theory).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "orbitane.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
constexpr double kAuM = 149597870660.0;

struct Body {
  const char* name;
  SSO_ID id;
  double stepAu;  // the stated precision of a stepped position
};

const Body kBodies[] = {
    {"Earth", SSO_ID(PLNT, 3), 2.0 / kAuM},
    {"Moon", SSO_ID(MOON, 301), 1e-9},
    {"Jupiter", SSO_ID(PLNT, 5), 2e-10 * 5.2},
    {"Io", SSO_ID(MOON, 501), 1e-9},
};

// What is asked of one body at the current instant.
struct Answers {
  double state[6];     // GetHelVec2K with velocity
  double position[3];  // GetHelVec2K without
  double apparent[3];  // GetRADecVis: light-time distance, RA, Dec
};

std::unique_ptr<COrbitane> Engine() {
  auto engine = std::make_unique<COrbitane>();
  char empty[1] = {0};
  engine->InitSys(empty);
  OBSERVER place;  // Vienna, on the surface
  place.mode = 2;
  place.longitude = 16.37 * M_PI / 180.0;
  place.latitude = 48.2 * M_PI / 180.0;
  place.r = 0.18 / 149597870.66;
  engine->SetObserver(&place);
  return engine;
}

// Every query of every body at (day, fraction), in one order.
void Ask(COrbitane& engine, long day, double fraction, Answers* out, bool positionFirst) {
  engine.UpdateSys(day, fraction);
  for (std::size_t k = 0; k < std::size(kBodies); ++k) {
    const SSO_ID& id = kBodies[k].id;
    // The order of the questions is part of the history too.
    if (positionFirst) {
      ASSERT_TRUE(engine.GetHelVec2K(id, 0, out[k].position));
    }
    ASSERT_TRUE(engine.GetHelVec2K(id, 1, out[k].state));
    if (!positionFirst) {
      ASSERT_TRUE(engine.GetHelVec2K(id, 0, out[k].position));
    }
    ASSERT_TRUE(engine.GetRADecVis(id, out[k].apparent, 0.0));
  }
}

TEST(History, AnswersDoNotDependOnEarlierQueries) {
  struct Case {
    const char* history;
    double offsetDays;  // the instant asked before, relative to the instant compared
  };
  const Case cases[] = {{"a minute before", -1.0 / 1440.0}, {"an hour before", -1.0 / 24.0}, {"a day after", 1.0},
                        {"ten seconds before", -10.0 / 86400.0}};
  for (const double jd : {2451545.0 + 9496.3333, 2415020.71, 2488069.25}) {
    const long day = static_cast<long>(std::floor(jd));
    const double fraction = jd - static_cast<double>(day);
    Answers cold[std::size(kBodies)];
    {
      auto engine = Engine();
      Ask(*engine, day, fraction, cold, false);
    }
    for (const Case& c : cases) {
      for (const bool positionFirst : {false, true}) {
        SCOPED_TRACE(std::string(c.history) + (positionFirst ? ", positions first" : "") + " at JD " +
                     std::to_string(jd));
        auto engine = Engine();
        Answers before[std::size(kBodies)], after[std::size(kBodies)];
        const double earlier = fraction + c.offsetDays;
        Ask(*engine, day, earlier, before, positionFirst);
        // Near the instant as a light-time iteration would ask (positions only).
        engine->UpdateSys(day, fraction);
        for (const Body& b : kBodies) ASSERT_TRUE(engine->GetRADecVis(b.id, before[0].apparent, 0.0));
        Ask(*engine, day, fraction, after, positionFirst);
        for (std::size_t k = 0; k < std::size(kBodies); ++k) {
          SCOPED_TRACE(kBodies[k].name);
          const Answers& a = after[k];
          const Answers& f = cold[k];
          const double r = std::hypot(f.state[0], f.state[1], f.state[2]);
          const double v = std::hypot(f.state[3], f.state[4], f.state[5]);
          for (int j = 0; j < 3; ++j) {
            // Position and velocity of an instant's own evaluation: to rounding.
            EXPECT_NEAR(a.state[j], f.state[j], 1e-12 * r);
            EXPECT_NEAR(a.state[3 + j], f.state[3 + j], 1e-12 * v);
            // A position alone may be stepped: the stated step precision.
            EXPECT_NEAR(a.position[j], f.state[j], kBodies[k].stepAu);
          }
          // The apparent place: the step's precision seen from the observer.
          const double distance = f.apparent[0];
          EXPECT_NEAR(a.apparent[0], distance, kBodies[k].stepAu);
          const double angle = kBodies[k].stepAu / distance;
          EXPECT_NEAR(a.apparent[2], f.apparent[2], angle);
          EXPECT_NEAR(std::remainder(a.apparent[1] - f.apparent[1], 2.0 * M_PI) * std::cos(f.apparent[2]), 0.0, angle);
        }
      }
    }
  }
}

}  // namespace
