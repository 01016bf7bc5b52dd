// QvDoc::SkyDocument: the document's workspace record (k, 'QDOC') of "Filters.data": the
// section 'camr' (instant, place, view) followed by the view settings' own sections.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CameraMath.h"
#include "QuorvaneUnits.h"
#include "SkyDocument.h"

namespace QvDoc {

namespace {

// Carries the camera state through one section of a settings record, each value under a key whose
// stored size must match before it is copied. Both directions work on a copy of m_settings, give
// it the caller's record number and select this section before touching a key. Saving packs
// m_state into small fixed-width arrays and writes the copy out. Loading starts from a default
// DocState, lets in only the values that pass their checks, then replaces the state, the settings
// and the history together. The order of elements in each array is the format, so both directions
// must change together.
constexpr std::uint32_t kCamr = Facetra::FourCC("camr");

bool Finite(double v) { return std::isfinite(v); }

// Reads a key of the current section into a buffer of its schema's size; false when the
// key is not in the schema or the size differs from what the caller expects.
template <typename T>
bool Get(ViewSettings& s, const char* key, T* out, std::size_t count) {
    if (s.GetFieldSize(key) != static_cast<long>(sizeof(T) * count))
        return false;
    return s.GetField(key, out);
}

// The counterpart of Get: a key that is absent or of another size is skipped without a report, and
// the record keeps what it had there. T must therefore have the exact stored width.
template <typename T>
void Set(ViewSettings& s, const char* key, const T* in, std::size_t count) {
    if (s.GetFieldSize(key) == static_cast<long>(sizeof(T) * count))
        s.SetField(key, in);
}

// Fits a name to the field's fixed size: the buffer starts as zeros and at most size - 1 bytes are
// copied, so the last byte stays a terminator and no old text survives behind a shorter name. In
// an 8-byte field a 10-byte name keeps its first 7 bytes.
void PutName(ViewSettings& s, const char* key, const std::string& name) {
    const long size = s.GetFieldSize(key);
    if (size <= 0)
        return;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::memcpy(bytes.data(), name.data(), std::min(name.size(), bytes.size() - 1));
    s.SetField(key, bytes.data());
}

// The length is bounded by size - 1 as well as by the first zero, so a field filled to the end
// still gives a bounded string. A key with no size gives an empty name.
std::string GetName(ViewSettings& s, const char* key) {
    const long size = s.GetFieldSize(key);
    if (size <= 0)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    s.GetField(key, bytes.data());
    return std::string(bytes.c_str(), strnlen(bytes.c_str(), bytes.size() - 1));
}

}  // namespace

bool SkyDocument::Save(const char* path, unsigned long number) {
    // Values and the number go into a copy, so saving leaves the document's own settings and their
    // current section alone.
    ViewSettings record(m_settings);
    record.SetNumber(number);
    const unsigned long previous = record.SetCurSection(kCamr);
    const DocState& s = m_state;
    // Narrowed to 32 bits because Set compares sizeof(T) with the field, and Load reads the same
    // width.
    const std::int32_t day = static_cast<std::int32_t>(s.date.day);
    Set(record, "DayNumber", &day, 1);
    Set(record, "DayFraction", &s.date.fraction, 1);
    const std::uint8_t timeFlags[3] = {static_cast<std::uint8_t>(s.date.timeMode), static_cast<std::uint8_t>(s.followSystem),
                                       static_cast<std::uint8_t>(s.clockRunning)};
    Set(record, "TimeFlags", timeFlags, 3);
    Set(record, "TimeZone", &s.zone.offsetHours, 1);
    const std::uint8_t zoneFlags[2] = {s.zone.localTimeAvailable, s.zone.daylightSaving};
    Set(record, "ZoneFlags", zoneFlags, 2);
    Set(record, "ZoneShift", &s.zone.daylightShiftHours, 1);
    const Facetra::DaylightRule& r = s.zone.rule;
    // Sixteen-bit elements, since a minute of the day can exceed 255; the order is the one Load's
    // range checks index by.
    const std::int16_t rule[9] = {r.own, r.startMonth, r.startWeek, r.startWeekday, r.endMonth,
                                  r.endWeek, r.endWeekday, r.startMinute, r.endMinute};
    Set(record, "ZoneRule", rule, 9);
    Set(record, "TimeStep", &s.timeStep.value, 1);
    Set(record, "TimeStepUnit", &s.timeStep.unit, 1);
    const std::int32_t loc[2] = {static_cast<std::int32_t>(s.locMode), static_cast<std::int32_t>(s.locSubMode)};
    Set(record, "LocMode", loc, 2);
    const std::int32_t centre[3] = {static_cast<std::int32_t>(s.centre.kind), s.centre.number,
                                    static_cast<std::int32_t>(s.centre.flag)};
    Set(record, "Centre", centre, 3);
    PutName(record, "CentreName", s.centre.name);
    const double position[3] = {s.position.r, s.position.lon, s.position.lat};
    Set(record, "Position", position, 3);
    const std::uint8_t positionBytes[2] = {s.position.tag, s.position.frame};
    Set(record, "PositionBytes", positionBytes, 2);
    const double locSteps[3] = {s.locSteps[0].value, s.locSteps[1].value, s.locSteps[2].value};
    Set(record, "LocSteps", locSteps, 3);
    const std::uint8_t locUnits[3] = {s.locSteps[0].unit, s.locSteps[1].unit, s.locSteps[2].unit};
    Set(record, "LocStepUnits", locUnits, 3);
    PutName(record, "PlaceName", s.placeName);
    const std::int32_t target[3] = {static_cast<std::int32_t>(s.target.kind), s.target.number,
                                    static_cast<std::int32_t>(s.target.flag)};
    Set(record, "Target", target, 3);
    PutName(record, "TargetName", s.target.name);
    const std::uint8_t viewMode = static_cast<std::uint8_t>(s.viewMode);
    Set(record, "ViewMode", &viewMode, 1);
    Set(record, "Frames", s.frames, 3);
    const double direction[3] = {s.dirLon, s.dirLat, s.roll};
    Set(record, "Direction", direction, 3);
    const double viewSteps[3] = {s.viewSteps[0].value, s.viewSteps[1].value, s.viewSteps[2].value};
    Set(record, "ViewSteps", viewSteps, 3);
    const double zoom[2] = {s.zoom, s.zoomStep};
    Set(record, "Zoom", zoom, 2);
    record.SetCurSection(previous);
    return record.Write(path);
}

// The document is replaced even when the read fails: the result then is false and the defaults are
// installed. A value out of range does not make the result false, it just leaves that default.
bool SkyDocument::Load(const char* path, unsigned long number) {
    ViewSettings record(m_settings);
    record.SetNumber(number);
    const bool read = record.Read(path);  // false: record holds the defaults
    const unsigned long previous = record.SetCurSection(kCamr);
    DocState s;  // defaults; each value read replaces one when it is in range
    std::int32_t day = 0;
    double fraction = 0;
    // Day and fraction are taken as a pair or not at all. The fraction may lie outside one day, so
    // 1.25 is kept as it stands, while 2.0 leaves both at their defaults.
    if (Get(record, "DayNumber", &day, 1) && Get(record, "DayFraction", &fraction, 1) && day >= 0 && day <= kMaxDay &&
        Finite(fraction) && fraction > -1 && fraction < 2) {
        s.date.day = day;
        s.date.fraction = fraction;
    }
    std::uint8_t timeFlags[3];
    if (Get(record, "TimeFlags", timeFlags, 3)) {
        if (timeFlags[0] <= 2)
            s.date.timeMode = timeFlags[0];
        s.followSystem = timeFlags[1] != 0 ? 1 : 0;
        // Bytes other than 0 and 2 count as 1, so a stored 7 becomes 1.
        s.clockRunning = timeFlags[2] == 2 ? 2 : timeFlags[2] != 0 ? 1 : 0;  // 2: running backward
    }
    float offset = 0;
    if (Get(record, "TimeZone", &offset, 1) && std::isfinite(offset) && offset >= -12 && offset <= 12)
        s.zone.offsetHours = offset;
    std::uint8_t zoneFlags[2];
    if (Get(record, "ZoneFlags", zoneFlags, 2)) {
        s.zone.localTimeAvailable = zoneFlags[0] != 0;
        s.zone.daylightSaving = zoneFlags[1] != 0;
    }
    std::int16_t shift = 0;
    if (Get(record, "ZoneShift", &shift, 1) && shift >= -2 && shift <= 2)
        s.zone.daylightShiftHours = shift;
    // A record written before zones kept a rule of their own has none: the home location's.
    std::int16_t rule[9];
    // The rule is accepted whole or not at all: months run 0 to 11, weeks 0 to 4 and weekdays 0 to
    // 6, so a single month of 12 leaves the default rule. These bounds also make the narrowing to
    // bytes below lossless.
    if (Get(record, "ZoneRule", rule, 9) && rule[0] == 1 && rule[1] >= 0 && rule[1] <= 11 && rule[2] >= 0 &&
        rule[2] <= 4 && rule[3] >= 0 && rule[3] <= 6 && rule[4] >= 0 && rule[4] <= 11 && rule[5] >= 0 && rule[5] <= 4 &&
        rule[6] >= 0 && rule[6] <= 6 && rule[7] >= 0 && rule[7] < kMinutesPerDayWhole && rule[8] >= 0 && rule[8] < kMinutesPerDayWhole) {
        Facetra::DaylightRule& r = s.zone.rule;
        r.own = 1;
        r.startMonth = static_cast<std::uint8_t>(rule[1]);
        r.startWeek = static_cast<std::uint8_t>(rule[2]);
        r.startWeekday = static_cast<std::uint8_t>(rule[3]);
        r.endMonth = static_cast<std::uint8_t>(rule[4]);
        r.endWeek = static_cast<std::uint8_t>(rule[5]);
        r.endWeekday = static_cast<std::uint8_t>(rule[6]);
        r.startMinute = rule[7];
        r.endMinute = rule[8];
    }
    double value = 0;
    if (Get(record, "TimeStep", &value, 1) && Finite(value) && std::fabs(value) <= 1e7)
        s.timeStep.value = value;
    Get(record, "TimeStepUnit", &s.timeStep.unit, 1);
    std::int32_t loc[2];
    if (Get(record, "LocMode", loc, 2) && loc[0] >= 0 && loc[0] <= 9) {
        s.locMode = loc[0];
        s.locSubMode = loc[1];
    }
    std::int32_t id[3];
    // The name is fetched only once the numbers are accepted; a negative number keeps the default
    // centre, name included.
    if (Get(record, "Centre", id, 3) && id[1] >= 0) {
        s.centre = SSO_ID(static_cast<std::uint32_t>(id[0]), id[1], GetName(record, "CentreName").c_str(),
                          static_cast<std::uint32_t>(id[2]));
    }
    double position[3];
    std::uint8_t positionBytes[2];
    // One bad part rejects the whole position, so parts of two places never mix. The longitude may
    // run up to two turns either way but the latitude only a quarter turn: 7.0 and 1.5 radians
    // pass, 7.0 and 1.6 do not.
    if (Get(record, "Position", position, 3) && Get(record, "PositionBytes", positionBytes, 2) && Finite(position[0]) &&
        position[0] >= 0 && Finite(position[1]) && Finite(position[2]) && std::fabs(position[2]) <= kHalfPi &&
        std::fabs(position[1]) <= 2 * kTwoPi && positionBytes[1] <= 6) {
        s.position.r = position[0];
        s.position.lon = position[1];
        s.position.lat = position[2];
        s.position.tag = positionBytes[0];
        s.position.frame = positionBytes[1];
    }
    double steps[3];
    std::uint8_t units[3];
    // Each step is judged alone, and its unit travels with it: a NaN in the second leaves that
    // pair at its default and still takes the first and third.
    if (Get(record, "LocSteps", steps, 3) && Get(record, "LocStepUnits", units, 3))
        for (int k = 0; k < 3; ++k)
            if (Finite(steps[k]) && std::fabs(steps[k]) <= 1e9)
                s.locSteps[k] = {units[k], steps[k]};
    s.placeName = GetName(record, "PlaceName");
    if (Get(record, "Target", id, 3))
        s.target = SSO_ID(static_cast<std::uint32_t>(id[0]), id[1], GetName(record, "TargetName").c_str(),
                          static_cast<std::uint32_t>(id[2]));
    std::uint8_t viewMode = 0;
    if (Get(record, "ViewMode", &viewMode, 1))
        s.viewMode = static_cast<char>(viewMode);
    std::uint8_t frames[3];
    // One frame at or above kFrameCount leaves all three at their defaults.
    if (Get(record, "Frames", frames, 3) && frames[0] < kFrameCount && frames[1] < kFrameCount && frames[2] < kFrameCount)
        std::memcpy(s.frames, frames, 3);
    double direction[3];
    // The longitude range is half open, so 6.2 radians passes and a full turn is refused, while a
    // roll of exactly half a turn either way is allowed.
    if (Get(record, "Direction", direction, 3) && Finite(direction[0]) && Finite(direction[1]) && Finite(direction[2]) &&
        direction[0] >= 0 && direction[0] < kTwoPi && std::fabs(direction[1]) <= kHalfPi &&
        std::fabs(direction[2]) <= kPi) {
        s.dirLon = direction[0];
        s.dirLat = direction[1];
        s.roll = direction[2];
    }
    // Only the sizes of these steps are stored, so their units stay as DocState sets them.
    if (Get(record, "ViewSteps", steps, 3))
        for (int k = 0; k < 3; ++k)
            if (Finite(steps[k]) && std::fabs(steps[k]) <= kTwoPi)
                s.viewSteps[k].value = steps[k];
    double zoom[2];
    // Zoom and zoom step are independent here: one out of range does not cost the other.
    if (Get(record, "Zoom", zoom, 2)) {
        if (Finite(zoom[0]) && zoom[0] >= kMinZoom && zoom[0] <= kMaxZoom)
            s.zoom = zoom[0];
        if (Finite(zoom[1]) && zoom[1] >= kMinZoomStep && zoom[1] <= kMaxZoomStep)
            s.zoomStep = zoom[1];
    }
    record.SetCurSection(previous);
    m_state = s;
    // The record was read under the caller's number; it must carry the document's own id again
    // before it becomes m_settings.
    record.SetNumber(static_cast<unsigned long>(m_id));
    m_settings = record;
    UpdateObserver();
    // Earlier snapshots are dropped, so the history starts at the loaded state and cannot step
    // back to what was there before. It is taken after m_state and m_settings are both replaced,
    // so the snapshot pairs the two as loaded.
    m_history.assign(1, Snapshot{m_state, m_settings});
    m_historyPos = 0;
    m_dirty = true;
    return read;
}

}  // namespace QvDoc
