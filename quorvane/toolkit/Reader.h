// Reanimation::Reader: the layout record of one panel or control.
//
// Every panel and layout-built control derives from its window class first and from
// Reader second. The Reader holds the record's field set and the ten values common to
// every record (class code, a class-given long, control id, rectangle, window text,
// enabled and visible flags); fields from 10 on belong to the class. Each window keeps a
// pointer to its Reader part in its user-data slot (GWL_USERDATA), so code that holds only
// a window handle reaches the object through it.
//
// Record on disk (integers u32 little-endian): a count N read as signed (0 or less: no
// field), then N fields, each a kind, a length L and L text bytes without terminator.
//
// Bad input: a record is read field by field and nothing is trusted before it is checked.
// A record that ends early, claims more than kMaxFields fields or holds a field longer
// than 2047 bytes is not read any further (ReadFieldSet says why); the fields read whole
// are kept and padded as for a short record, so the object is usable all the same.
#ifndef QVTOOLKIT_READER_H
#define QVTOOLKIT_READER_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "LayoutField.h"

class CBitmap;
class FilterStateSource;
namespace CmdDisp {
class CmdDispatcher;
}

namespace Reanimation {

// FourCC: a four-character layout code as a number, first letter most significant
// (FourCC("pbtn") == 0x7062746E).
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// What reading a field set found.
enum class ReadResult {
    ok,         // the whole record was read
    endOfFile,  // the stream ended before the record's count
    truncated,  // the stream ended inside the record
    tooLong,    // a field claims more than 2047 bytes of text
    tooMany,    // the count claims more than kMaxFields fields
};

class Reader {
public:
    // Largest field count read from a record; the widest class record has some 60 fields.
    static constexpr std::int32_t kMaxFields = 1024;
    static constexpr std::size_t kCommonFields = 10;
    static constexpr std::size_t kWindowTextSize = 256;

    Reader();
    virtual ~Reader();
    Reader(const Reader&) = default;
    Reader& operator=(const Reader&) = default;

    // ---- virtual operations, in slot order
    // Read: reads a field set from the stream, pads it to ten fields and takes the common
    // values. Returned: true when the record was read whole (see ReadFieldSet).
    virtual bool Read(std::FILE* stream);
    // Write: writes the field set; an empty set is first made ten fields holding the
    // common values (Pack). A set that was read is written unchanged. Returned: false on a
    // write error.
    virtual bool Write(std::FILE* stream);
    virtual void ReaderHookA(long value);
    // GetTextColor, GetBackColor: false in the base; a control with a colour of its own
    // stores it in out and returns true, and the panel sets it when the control asks for
    // its colours (WM_CTLCOLOR).
    virtual bool GetTextColor(std::uint32_t* out);
    virtual bool GetBackColor(std::uint32_t* out);
    // GetFontIndex: the index (0 to 3) of the panel font the control wants; -1: none.
    virtual int GetFontIndex();
    virtual int ReaderHookB(long a, long b);
    virtual char* GetText();
    virtual long GetLeft();
    virtual long GetTop();
    virtual long GetRight();   // left + width
    virtual long GetBottom();  // top + height
    virtual long GetWidth();
    virtual long GetHeight();
    virtual long GetControlId();
    // SetEnabled: stores the enabled flag (controls may also enable their window).
    virtual void SetEnabled(int enabled);
    // HandleValue: a control sends its state to the engine through dispatcher, addressed
    // to windowId; false in the base.
    virtual bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code);
    // OnCommandData: a control takes its state from the engine's store; sheets forward it.
    virtual void OnCommandData(const char* prefix, FilterStateSource* store);
    // AfterCreate: called once the window exists (and, in a panel, all its controls).
    virtual void AfterCreate();
    // AttachDispatcher: stores the dispatcher and context; panels also register their
    // handlers and pass both on to their children.
    virtual void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context);
    virtual void SetAuxValue(CBitmap* value);
    virtual void PropagateContext(long value);

    // ---- the field set
    // ReadFieldSet: empties the set and reads one record (Read without the padding and
    // the common values).
    ReadResult ReadFieldSet(std::FILE* stream);
    // Pad: appends copies of the last field (or {10, ""} when there is none) until the set
    // holds ten fields.
    void Pad();
    // Pack: writes the ten common values into fields 0 to 9; with fewer than ten fields it
    // writes nothing and shows "Can not initialize control as window !!!".
    void Pack();
    // InitFields: takes the ten common values from fields 0 to 9; no fields: nothing; one
    // to nine fields: nothing, and "Can not initialize fields from control!!!" is shown.
    void InitFields();
    // SetFields: takes a copy of a field set (the pending set of a record being created)
    // and its common values.
    void SetFields(const std::vector<LayoutField>& fields);
    const std::vector<LayoutField>& Fields() const { return m_fields; }
    std::size_t GetFieldCount() const { return m_fields.size(); }
    // Field: field i, or null past the end of the set.
    const LayoutField* Field(std::size_t i) const { return i < m_fields.size() ? &m_fields[i] : nullptr; }
    // GetClassCode: the class code as the registry compares it (the four text bytes
    // read little-endian and byte-reversed: "pbtn" gives FourCC("pbtn")).
    std::uint32_t GetClassCode() const;

    // ReadField: reads kind, length and text into field. Returned: ok, truncated or
    // tooLong (field is then unchanged).
    static ReadResult ReadField(LayoutField& field, std::FILE* stream);
    // WriteField: writes the kind, the text length up to the first zero byte and the text.
    static bool WriteField(const LayoutField& field, std::FILE* stream);

    // ---- position and visibility (act on the window only when the object is a window
    // and the window exists)
    // ShiftBy: adds delta to the top (moveTop) or to the height; with alsoFolder, a folder
    // control also grows its full height; with move, the window is moved to the layout
    // rectangle and repainted.
    void ShiftBy(long delta, bool moveTop, bool alsoFolder, bool move);
    // SetLeft: stores the left edge and moves the window there.
    void SetLeft(long x);
    void Show();         // shown flag 1; the window shows when no holder keeps it hidden
    void Hide();         // shown flag 0; the window hides
    void HoldHidden();   // one more holder; the window hides when it is shown
    void ReleaseHide();  // one holder less (not below 0); shows the window when none is left

    // ---- the common values, in record order of the members
    std::vector<LayoutField> m_fields;
    long m_field1 = 0;        // field 1: a long whose meaning the class gives
    char m_classCode[4] = {};  // field 0: the four text bytes in reading order
    long m_controlId = 0;     // field 2
    char m_windowText[kWindowTextSize] = {};  // field 7, at most 255 characters
    long m_enabled = 0;       // field 8
    long m_visible = 0;       // field 9
    long m_left = 0;          // field 3
    long m_top = 0;           // field 4
    long m_width = 0;         // field 5
    long m_height = 0;        // field 6
    CmdDisp::CmdDispatcher* m_dispatcher = nullptr;  // given by AttachDispatcher
    long m_context = 0;                               // given with it
    std::int32_t m_master = 0;    // 1 for master controls
    std::int32_t m_shown = 1;     // the object wants to be visible
    std::int32_t m_hideHold = 0;  // holders that keep it hidden
};

}  // namespace Reanimation

#endif  // QVTOOLKIT_READER_H
