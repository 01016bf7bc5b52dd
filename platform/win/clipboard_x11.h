// The program's two selections as X users know them: CLIPBOARD (cut, copy and paste) and
// PRIMARY (the text last selected, pasted by a middle click).
//
// Texts here are as the edits hold them: Windows-1252 with "\r\n" line breaks. On the x11
// back end the program owns a selection on the X server once it sets it and serves it to
// other programs (UTF-8, Latin-1 and the text targets, in INCR pieces when it is larger
// than a request); reading one asks its owner, or takes the program's own text when the
// program is the owner. Without an X server each selection is kept in the process.
#pragma once

#include <functional>
#include <string>

// Xlib's types, named without its header (whose macros collide with the platform's names).
struct _XDisplay;
union _XEvent;

namespace qvwin::detail {

enum class SelectionKind { clipboard, primary };

// Makes text the selection's; on X the program becomes its owner.
void SetSelectionText(SelectionKind which, const std::string& text);
// The selection's text ("" when there is none or its owner does not answer within about a
// second); on X the events that come meanwhile are handled as usual.
std::string SelectionText(SelectionKind which);

// The x11 back end's part: the connection the selections use and the handler of the
// events that are not theirs (called while a read waits for its answer); detached when
// the connection closes.
void AttachSelections(_XDisplay* display, std::function<void(_XEvent&)> otherEvents);
void DetachSelections();
// Takes the server time of user input, which claims a selection at the time of the
// action that set it.
void NoteEventTime(const _XEvent& e);
// SelectionRequest, SelectionClear and PropertyNotify of the selections' window or of a
// transfer in INCR pieces; false for an event that is not the selections' own.
bool SelectionEvent(_XEvent& e);

}  // namespace qvwin::detail
