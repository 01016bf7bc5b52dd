// The user-object list's rules: same names replace, colliding ids are refused, the list
// shows map order, and the record found for a list entry is the one of that name.
#include <gtest/gtest.h>

#include "UserObjectIds.h"
#include "UserObjectListModel.h"

namespace {

using namespace UOPages;
using namespace UOCatalog;

AsteroidRecord Named(const char* name, double a) {
    AsteroidRecord r = DefaultAsteroid();
    SetName(r, name);
    r.a = a;
    return r;
}

TEST(UserObjectListModel, SameNameReplacesCollidingIdIsRefused) {
    UserObjectListModel m;
    EXPECT_EQ(m.Lookup(kAsteroid, "SAT 112789"), UserObjectListModel::Entry::Free);
    ASSERT_TRUE(m.Put(Named("SAT 112789", 1.0)));
    EXPECT_EQ(m.Lookup(kAsteroid, "SAT 112789"), UserObjectListModel::Entry::Same);
    ASSERT_TRUE(m.Put(Named("SAT 112789", 2.0)));  // replaced
    EXPECT_EQ(m.Maps().asteroids.size(), 1u);
    EXPECT_EQ(m.Maps().asteroids.begin()->second.a, 2.0);
    // "SAT 349192" has the same id: refused, the other object untouched.
    std::string holder;
    EXPECT_EQ(m.Lookup(kAsteroid, "SAT 349192", &holder), UserObjectListModel::Entry::Taken);
    EXPECT_EQ(holder, "SAT 112789");
    EXPECT_FALSE(m.Put(Named("SAT 349192", 3.0)));
    EXPECT_EQ(m.Names(kAsteroid), std::vector<std::string>{"SAT 112789"});
    EXPECT_EQ(m.Maps().asteroids.begin()->second.a, 2.0);
}

TEST(UserObjectListModel, EditAfterAddsAndDeletesFindsTheRightRecord) {
    UserObjectListModel m;
    for (const char* n : {"Ceres", "Pallas", "Juno", "Vesta", "Astraea"}) ASSERT_TRUE(m.Put(Named(n, 1.0)));
    ASSERT_TRUE(m.Remove(kAsteroid, static_cast<std::int32_t>(Facetra::GetUniqueID("Juno"))));
    ASSERT_TRUE(m.Put(Named("Hebe", 6.0)));
    const std::vector<std::string> names = m.Names(kAsteroid);
    ASSERT_EQ(names.size(), 5u);
    // Every list position leads to the record of its own name.
    for (int k = 0; k < 5; ++k) {
        std::int32_t id = 0;
        std::string name;
        ASSERT_TRUE(m.At(kAsteroid, k, id, name));
        EXPECT_EQ(name, names[k]);
        const auto* r = static_cast<const AsteroidRecord*>(m.Find(kAsteroid, names[k]));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(NameOf(*r), names[k]);
        EXPECT_EQ(r->id, id);
    }
    EXPECT_EQ(static_cast<const AsteroidRecord*>(m.Find(kAsteroid, "Hebe"))->a, 6.0);
    EXPECT_EQ(m.Find(kAsteroid, "Juno"), nullptr);
    EXPECT_FALSE(m.Remove(kAsteroid, 12345));
    EXPECT_FALSE(m.Remove(9, 12345));
    // A record whose id field is not its name's is still found by its name, and left as it is.
    AsteroidRecord odd = Named("Odd", 1.0);
    odd.id = 77;
    m.Maps().asteroids.emplace(77, odd);
    const auto* r = static_cast<const AsteroidRecord*>(m.Find(kAsteroid, "Odd"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 77);
}

}  // namespace
