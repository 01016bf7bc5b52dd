// Test helpers of the engine's tests: a dispatcher that records what is run on it, as text.
#ifndef QVENGINE_TESTS_ENGINERECORDER_H
#define QVENGINE_TESTS_ENGINERECORDER_H

#include <cstdio>
#include <string>
#include <vector>

#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FacetraTypes.h"
#include "ObjectList.h"
#include "PayloadTypes.h"
#include "SettingsData.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "orbitane.h"

namespace QvDoc::Testing {

// Text of a payload of the types the engine reports ("?" for others).
inline std::string Describe(CmdDisp::CmdData* d) {
    using namespace CmdDisp;
    // Every branch writes through snprintf with the size of this buffer, so a long text, such as
    // an object with a long name, is cut at 255 characters instead of running over.
    char t[256];
    if (d == nullptr)
        return "null";
    // The casts are tried in turn and the first match sets the text. Payloads of different value
    // types are different classes, so the prefix tells them apart: a char of 5 gives "char 5", a
    // short of 5 gives "short 5".
    if (auto* p = dynamic_cast<TCmdData<Facetra::Date>*>(d))
        std::snprintf(t, sizeof t, "date %ld %.10g %d", p->m_value.day, p->m_value.fraction, p->m_value.timeMode);
    else if (auto* p = dynamic_cast<TCmdData<Facetra::TimeZone>*>(d)) {
        const Facetra::TimeZone& z = p->m_value;
        const Facetra::DaylightRule& r = z.rule;
        // n is the length of this first part. The rule is written from t + n, over the terminating
        // null, so both parts form one string; the first part is far shorter than the buffer, so
        // the room left stays positive.
        const int n = std::snprintf(t, sizeof t, "zone %d %g %d %d", z.localTimeAvailable, z.offsetHours,
                                    z.daylightSaving, z.daylightShiftHours);
        if (r.own != 0)  // the zone's own rule: month/week/weekday and minute of each change
            std::snprintf(t + n, sizeof t - static_cast<std::size_t>(n), " rule %d/%d/%d %d - %d/%d/%d %d",
                          r.startMonth, r.startWeek, r.startWeekday, r.startMinute, r.endMonth, r.endWeek,
                          r.endWeekday, r.endMinute);
    }
    else if (auto* p = dynamic_cast<TCmdData<Facetra::Step>*>(d))
        std::snprintf(t, sizeof t, "step %d %.10g", p->m_value.unit, p->m_value.value);
    else if (auto* p = dynamic_cast<TCmdData<char>*>(d))
        std::snprintf(t, sizeof t, "char %d", p->m_value);
    else if (auto* p = dynamic_cast<TCmdData<short>*>(d))
        std::snprintf(t, sizeof t, "short %d", p->m_value);
    else if (auto* p = dynamic_cast<TCmdData<long>*>(d))
        std::snprintf(t, sizeof t, "long %ld", p->m_value);
    else if (auto* p = dynamic_cast<TCmdData<unsigned short>*>(d))
        std::snprintf(t, sizeof t, "ushort %u", p->m_value);
    else if (auto* p = dynamic_cast<TCmdData<double>*>(d))
        std::snprintf(t, sizeof t, "double %.15g", p->m_value);
    else if (auto* p = dynamic_cast<TCmdData<SSO_ID>*>(d))
        std::snprintf(t, sizeof t, "sso %08x %d %u %s", p->m_value.kind, p->m_value.number, p->m_value.flag,
                      p->m_value.name.c_str());
    else if (auto* p = dynamic_cast<TCmdData<SphCoor>*>(d))
        std::snprintf(t, sizeof t, "pos %.10g %.10g %.10g %d %d", p->m_value.r, p->m_value.lon, p->m_value.lat,
                      p->m_value.tag, p->m_value.frame);
    else if (auto* p = dynamic_cast<TCmdData<SphViewCoor>*>(d))
        std::snprintf(t, sizeof t, "dir %.12g %.12g %.12g %d", p->m_value.lon, p->m_value.lat, p->m_value.third,
                      p->m_value.frame);
    else if (auto* p = dynamic_cast<TCmdData<tPoint<long>>*>(d))
        std::snprintf(t, sizeof t, "point %ld %ld", p->m_value.x, p->m_value.y);
    else if (auto* p = dynamic_cast<TCmdData<tPoint<double>>*>(d))
        std::snprintf(t, sizeof t, "pointd %.15g %.15g", p->m_value.x, p->m_value.y);
    else if (dynamic_cast<TCmdData<Facetra::SettingsData*>*>(d))
        std::snprintf(t, sizeof t, "settings");
    else if (dynamic_cast<TCmdData<QvDoc::BaseList*>*>(d))
        std::snprintf(t, sizeof t, "list");
    else if (auto* p = dynamic_cast<CmdDispData*>(d))
        std::snprintf(t, sizeof t, "disp %u", p->m_windowId);
    else
        std::snprintf(t, sizeof t, "?");
    return t;
}

// Holds the payload as text, not as a pointer, so a record stays readable after the payload is
// gone.
struct Record {
    unsigned long id;
    std::string text;
};

// A dispatcher that records every Run and DeferredRun before it delivers it.
class Recorder : public CmdDisp::CmdDispatcher {
public:
    // The record is added before the base class delivers the command, so commands that a handler
    // runs on this same recorder come after the one that caused them.
    long Run(unsigned long id, long type, CmdDisp::CmdData* data, long address) override {
        log.push_back({id, Describe(data)});
        // Describe gives just "list" for these payloads, so the count is taken here, while the
        // list is at hand. A null payload or another kind of list fails a cast and leaves the
        // earlier count standing.
        if (id == 147)
            if (auto* p = dynamic_cast<CmdDisp::TCmdData<QvDoc::BaseList*>*>(data))
                if (auto* l = dynamic_cast<QvDoc::SsoIdList*>(p->m_value))
                    lastListCount = l->GetCount();
        return CmdDisp::CmdDispatcher::Run(id, type, data, address);
    }
    // The ids in the order they were run, repeats included: 68, 147, 68 comes back as those three.
    std::vector<unsigned long> Ids() const {
        std::vector<unsigned long> out;
        for (const Record& r : log)
            out.push_back(r.id);
        return out;
    }
    // The records with this id.
    std::vector<std::string> Of(unsigned long id) const {
        // Stays empty when the id was never recorded, so a test can check the size for how often a
        // command came.
        std::vector<std::string> out;
        for (const Record& r : log)
            if (r.id == id)
                out.push_back(r.text);
        return out;
    }
    // Grows until a test clears it; clear it just before an action to see what that action alone
    // causes.
    std::vector<Record> log;
    // -1 means that no list has been seen yet, as opposed to 0 for an empty one. Clearing the log
    // does not reset it.
    long lastListCount = -1;
};

}  // namespace QvDoc::Testing

#endif  // QVENGINE_TESTS_ENGINERECORDER_H
