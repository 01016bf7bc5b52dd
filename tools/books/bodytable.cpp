// qvbodytable: the ephemeris library's body table as text for the books of the
// encyclopaedia: one line a body, in the library's order,
//   number,parent,radius_km,orbital_period_d,rotation_period_d,gm_km3_s2,magnitude
// the magnitude as seen from the Earth's centre at 0h TT on 1 January 2000 (empty when the
// library cannot rate the body).
//
// Usage: qvbodytable <out.csv>
#include <cstdio>
#include <vector>

#include "orbitane.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvbodytable <out.csv>\n");
        return 2;
    }
    COrbitane sys;
    char empty[] = "";
    if (!sys.InitSys(empty)) {
        std::fprintf(stderr, "qvbodytable: the ephemeris library did not start\n");
        return 1;
    }
    OBSERVER geocentre;
    geocentre.mode = 1;
    geocentre.r = 0.0;
    sys.SetObserver(&geocentre);
    sys.UpdateSys(2451544, 0.5);
    std::vector<SSO_ID> bodies;
    sys.GetPlanetsList(&bodies);
    sys.GetMoonsList(&bodies);
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    // GM: AU^3/day^2 -> km^3/s^2.
    const double au = 1.495978707e8, day = 86400.0;
    std::fprintf(out, "number,parent,radius_km,orbital_period_d,rotation_period_d,gm_km3_s2,magnitude\n");
    for (const SSO_ID& id : bodies) {
        SSO_ID parent;
        sys.GetCentralBodyID(id, parent);
        float mag = 20.0f;
        const bool rated = id.number != 3 && sys.GetMagnitude(id, &mag);
        std::fprintf(out, "%d,%d,%.6g,%.10g,%.10g,%.8g,", id.number, parent.number, sys.GetRadiEq(id), sys.GetOrbitalPeriod(id),
                     sys.GetPeriodRotation(id), sys.GetGravity(id) * au * au * au / (day * day));
        if (rated) std::fprintf(out, "%.2f", mag);
        std::fputc('\n', out);
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
