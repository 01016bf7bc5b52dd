// Out of memory inside the engine: the body lists and the planetary series' shared tables,
// whose handlers take std::bad_alloc and answer with what they have. The program's
// allocation functions are replaced here by ones that can be told to fail from the n-th
// allocation on.
//
// The series test comes first: the shared tables are built once per process, at the first
// use of the series, and it needs that first use to fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "orbitane.h"
#include "planets_de405_reference.h"
#include "theories/vsop87.h"

namespace {

// Allocations that may still succeed; below zero every one does.
long g_allocationsLeft = -1;

void* Allocate(std::size_t size) noexcept {
  if (g_allocationsLeft == 0) return nullptr;
  if (g_allocationsLeft > 0) --g_allocationsLeft;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form is replaced, so that what one form allocates another frees alike.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// With no memory at the series' first use their shared tables are not built, and every place
// is summed term by term: still within an arcsecond of DE405 (Mercury to Saturn, the bound of
// the truncated series), with nothing thrown.
TEST(OutOfMemory, PlanetsAreSummedTermByTermWithoutTheSharedTables) {
  const std::vector<De405State> rows = ReadPlanetsDe405Reference();
  ASSERT_EQ(rows.size(), 1800u);
  int compared = 0;
  for (std::size_t k = 0; k < rows.size(); k += 37) {
    const De405State& r = rows[k];
    if (r.body > 6) continue;
    const long day = static_cast<long>(std::floor(r.jd));
    double out[6] = {};
    unsigned char status = 255;
    g_allocationsLeft = 0;
    try {
      status = PlanetVSOP87(day, r.jd - day, r.body, true, out);
    } catch (const std::bad_alloc&) {
      g_allocationsLeft = -1;
      FAIL() << "out of memory escaped, body " << r.body << " at " << r.jd;
    }
    g_allocationsLeft = -1;
    ASSERT_EQ(status, 0) << r.body << " at " << r.jd;
    EXPECT_LT(AngleArcsec(out, r.state), 1.0) << r.body << " at " << r.jd;
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

// A list asked for when memory runs out keeps what it could take: a beginning of the full
// list, its length returned, nothing thrown.
TEST(OutOfMemory, ABodyListKeepsWhatItCouldTake) {
  COrbitane sys;
  char path[] = "";
  ASSERT_TRUE(sys.InitSys(path));
  std::vector<SSO_ID> full;
  const long all = sys.GetFullList(&full);
  ASSERT_EQ(all, static_cast<long>(full.size()));
  ASSERT_GT(all, 50);
  for (const long allowed : {0L, 1L, 4L, 7L}) {
    SCOPED_TRACE(allowed);
    std::vector<SSO_ID> part;
    long count = -1;
    g_allocationsLeft = allowed;
    try {
      count = sys.GetFullList(&part);
    } catch (const std::bad_alloc&) {
      g_allocationsLeft = -1;
      FAIL() << "out of memory escaped";
    }
    g_allocationsLeft = -1;
    EXPECT_EQ(count, static_cast<long>(part.size()));
    EXPECT_LT(part.size(), full.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
      EXPECT_EQ(part[i].kind, full[i].kind) << i;
      EXPECT_EQ(part[i].number, full[i].number) << i;
    }
  }
}

}  // namespace
