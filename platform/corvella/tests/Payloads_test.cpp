// Every value type that commands carry gives a payload class of its own: a receiver that
// tests for one payload type never takes another.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "CmdDispatcher.h"
#include "FacetraTypes.h"
#include "PayloadKeeper.h"
#include "PayloadTypes.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "CmdIds.h"

class CWnd;
struct HDC__;

namespace {

using namespace CmdDisp;

// The value types of the program's commands (the identity of a solar-system object comes
// with the ephemeris library; OrbitaneLayout_test covers it).
using PayloadValues =
    std::tuple<bool, char, short, int, long, unsigned long, unsigned short, double, char*, void*, CWnd*, HDC__*, tPoint<long>,
               tPoint<double>, tPoint3D<long>, tRect<long>, SphCoor, SphViewCoor, IOData, HandlersItem*, StatusModifier,
               ElementModifier, Facetra::Date, Facetra::TimeZone, Facetra::Step, Facetra::FULL_OBSERVER,
               Facetra::CameraRecalcStruct, Facetra::_MovieRecInitStruct*, Facetra::SettingsData*, Facetra::BaseDB*>;

// Counts, for a payload of type index I, how many payload types of the list it is taken for.
template <std::size_t I, std::size_t... J>
int TakenFor(std::index_sequence<J...>) {
    TCmdData<std::tuple_element_t<I, PayloadValues>> payload{};
    CmdData* base = &payload;
    return ((dynamic_cast<TCmdData<std::tuple_element_t<J, PayloadValues>>*>(base) != nullptr ? 1 : 0) + ...);
}

template <std::size_t... I>
std::vector<int> TakenForEach(std::index_sequence<I...> all) {
    return {TakenFor<I>(all)...};
}

}  // namespace

TEST(CommandPayloads, EachValueTypeIsAPayloadOfItsOwn) {
    constexpr std::size_t n = std::tuple_size_v<PayloadValues>;
    const std::vector<int> taken = TakenForEach(std::make_index_sequence<n>{});
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(taken[i], 1) << "payload type " << i << " of the list";
}

TEST(CommandPayloads, RecordsTravelByValueThroughADispatcher) {
    CmdDispatcher window;
    PayloadKeeper<SphCoor> position;
    PayloadKeeper<SphViewCoor> direction;
    position.Register(window, 91);
    direction.Register(window, 154);

    TCmdData<SphViewCoor> wrong(SphViewCoor{1.0, 2.0, 3.0, 1});
    EXPECT_EQ(window.Run(CmdDisp::CmdSetPosition, 4, &wrong, 0), 1) << "a view direction is not a position";
    EXPECT_EQ(position.taken, 0);

    TCmdData<SphCoor> sent(SphCoor{4.679210986839056e-05, 0.5, -0.25, 3, 2});
    EXPECT_EQ(window.Run(CmdDisp::CmdSetPosition, 4, &sent, 0), 0);
    EXPECT_EQ(position.value.r, 4.679210986839056e-05);
    EXPECT_EQ(position.value.lat, -0.25);
    EXPECT_EQ(position.value.tag, 3);
    EXPECT_EQ(position.value.frame, 2);

    EXPECT_EQ(window.DeferredRun(CmdDisp::CmdSetViewDirection, 4,
                                 new TCmdData<SphViewCoor>(SphViewCoor{0.1, 0.2, -9999.0, 5}), 7 << 16, 0),
              1);
    EXPECT_EQ(direction.value.third, -9999.0);
    EXPECT_EQ(direction.value.frame, 5);
}
