// CmdDisp::TCmdData<T>: a payload of one value of T, stored by value after the root's word.
//
// The program instantiates it for bool, char, short (window state 101), int, long, unsigned long, unsigned
// short, double, text and object pointers (char*, void*, CWnd*, HDC__*, HandlersItem*), the
// geometric records of PayloadTypes.h and SphCoor.h, the Facetra records and pointers of
// FacetraTypes.h, CmdDisp::IOData, CmdDisp::StatusModifier and CmdDisp::ElementModifier; the
// identity of a solar-system object (SSO_ID) comes with the ephemeris library's header. A
// receiver tests the payload's dynamic type with dynamic_cast.
#ifndef CORVELLA_TCMDDATA_H
#define CORVELLA_TCMDDATA_H

#include "CmdData.h"

namespace CmdDisp {

template <typename T>
class CORVELLA_API TCmdData : public CmdData {
public:
    TCmdData() : m_value() {}
    explicit TCmdData(const T& value) : m_value(value) {}
    // word: the thread::SyncEvent* of a sender that waits, or null.
    TCmdData(void* word, const T& value) : CmdData(word), m_value(value) {}
    ~TCmdData() override = default;

    T m_value;
};

}  // namespace CmdDisp

#endif  // CORVELLA_TCMDDATA_H
