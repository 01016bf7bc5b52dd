// The selections CLIPBOARD and PRIMARY: kept in the process, and on the x11 back end owned
// and served on the X server or read from their owner (the conventions of the ICCCM).
#include "clipboard_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "internal.h"

namespace qvwin::detail {

namespace {

using Clock = std::chrono::steady_clock;

// How long a read waits for the owner's answer (and for each piece of an INCR transfer),
// and how long a transfer in pieces to another program may stand still before it is dropped.
constexpr auto kAnswerWait = std::chrono::milliseconds(1000);
constexpr auto kStalledTransfer = std::chrono::seconds(10);
// What a paste takes in INCR pieces at the most, in bytes and in time: an owner that sends
// without end does not hold the program up or fill its memory.
constexpr size_t kLargestPaste = size_t{64} << 20;
constexpr auto kLongestPaste = std::chrono::seconds(20);

// A text sent in INCR pieces: the requestor deletes the property to ask for the next one;
// an empty piece ends it.
struct Transfer {
  ::Window requestor = 0;
  Atom property = 0, type = 0;
  std::string data;
  size_t offset = 0;
  Clock::time_point last;
};

struct XSide {
  ::Display* d = nullptr;
  ::Window window = 0;  // owns the selections and receives what their owners send
  std::function<void(XEvent&)> other;
  Time lastInput = 0;
  Atom clipboard = 0, targets = 0, utf8 = 0, textPlain = 0, text = 0, incr = 0, timestamp = 0;
  Atom property = 0;  // where owners put what the program asked for
  Atom clock = 0;     // appended to (with nothing) to learn the server's time
  bool owner[2] = {false, false};
  Time since[2] = {0, 0};
  std::vector<Transfer> transfers;
};

XSide& X() {
  static XSide x;
  return x;
}

std::string& Text(SelectionKind which) {
  static std::string texts[2];
  return texts[static_cast<int>(which)];
}

Atom AtomOf(SelectionKind which) { return which == SelectionKind::clipboard ? X().clipboard : XA_PRIMARY; }

// Other programs take line feeds; the edits hold "\r\n" and nothing after a NUL.
std::string ToUnixBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}
std::string ToEditBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Latin-1 and Windows-1252 share all bytes but 0x80 to 0x9F (controls in the one, letters
// and marks of code points above 0xFF in the other): those have no counterpart either way.
std::string SwapLatin1(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
  return text;
}

// Handles the events read while waiting for a particular one: the back end's handler
// (which passes the selections' events on here) or, without one, the selections' own.
void Dispatch(XEvent& e) {
  if (X().other) X().other(e);
  else SelectionEvent(e);
}

// Reads and handles events until one that wanted() accepts comes (true, in got), or the wait
// runs out (false).
template <class Wanted>
bool WaitFor(Wanted wanted, XEvent& got) {
  XSide& x = X();
  const auto end = Clock::now() + kAnswerWait;
  XFlush(x.d);
  while (x.d) {
    // (A stream of other events does not stretch the wait past its end either.)
    while (x.d && XPending(x.d) && Clock::now() < end) {
      XNextEvent(x.d, &got);
      if (wanted(got)) return true;
      Dispatch(got);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || !x.d) return false;
    pollfd p{ConnectionNumber(x.d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
  }
  return false;
}

// The server's time now, from the event of an empty change to a property of the window (for
// a selection set before any input came).
Time ServerTime() {
  XSide& x = X();
  XChangeProperty(x.d, x.window, x.clock, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent e;
  const bool seen = WaitFor(
      [&](const XEvent& ev) {
        return ev.type == PropertyNotify && ev.xproperty.window == x.window && ev.xproperty.atom == x.clock;
      },
      e);
  return seen ? e.xproperty.time : CurrentTime;
}

// Bytes one request may carry: more goes in INCR pieces.
size_t LargestPiece() {
  return static_cast<size_t>(std::max(4096L, XMaxRequestSize(X().d) * 4 - 256));
}

void SendPiece(Transfer& t) {
  XSide& x = X();
  const size_t n = std::min(LargestPiece(), t.data.size() - t.offset);
  XChangeProperty(x.d, t.requestor, t.property, t.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(t.data.data() + t.offset), static_cast<int>(n));
  t.offset += n;
  t.last = Clock::now();
  if (n == 0) t.requestor = 0;  // the empty piece: done
}

// Puts the data into the requestor's property, at once or as an INCR transfer.
void PutData(::Window requestor, Atom property, Atom type, std::string data) {
  XSide& x = X();
  if (data.size() <= LargestPiece()) {
    XChangeProperty(x.d, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    return;
  }
  XSelectInput(x.d, requestor, PropertyChangeMask);
  const long size = static_cast<long>(data.size());
  XChangeProperty(x.d, requestor, property, x.incr, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
  x.transfers.push_back(Transfer{requestor, property, type, std::move(data), 0, Clock::now()});
}

// Answers another program's request for a selection the program owns: the data in the
// property it named, or a refusal (property None).
void Serve(const XSelectionRequestEvent& r) {
  XSide& x = X();
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = x.d;
  reply.requestor = r.requestor;
  reply.selection = r.selection;
  reply.target = r.target;
  reply.time = r.time;
  reply.property = None;
  const int which = r.selection == x.clipboard ? 0 : r.selection == XA_PRIMARY ? 1 : -1;
  const bool ours = which >= 0 && x.owner[which] && (r.time == CurrentTime || r.time >= x.since[which]);
  const Atom property = r.property == None ? r.target : r.property;  // obsolete requestors name none
  if (ours) {
    const std::string text = ToUnixBreaks(Text(static_cast<SelectionKind>(which)));
    reply.property = property;
    if (r.target == x.targets) {
      Atom offered[] = {x.targets, x.timestamp, x.utf8, x.textPlain, XA_STRING, x.text};
      XChangeProperty(x.d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), static_cast<int>(std::size(offered)));
    } else if (r.target == x.timestamp) {
      const long time = static_cast<long>(x.since[which]);
      XChangeProperty(x.d, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (r.target == x.utf8 || r.target == x.textPlain || r.target == x.text) {
      // TEXT leaves the encoding to the owner: UTF-8, which holds every character.
      PutData(r.requestor, property, r.target == x.textPlain ? x.textPlain : x.utf8,
              ToUtf8(text.data(), static_cast<int>(text.size()), false));
    } else if (r.target == XA_STRING) {
      PutData(r.requestor, property, XA_STRING, SwapLatin1(text));
    } else {
      reply.property = None;
    }
  }
  XEvent e{};
  e.xselection = reply;
  XSendEvent(x.d, r.requestor, False, NoEventMask, &e);
  XFlush(x.d);
}

// The program's own property as its owner left it (deleted on reading, which asks an INCR
// owner for the next piece); false when it is not there.
bool TakeProperty(std::string& data, Atom& type) {
  XSide& x = X();
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  if (XGetWindowProperty(x.d, x.window, x.property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                         &after, &bytes) != Success)
    return false;
  data.clear();
  if (bytes && format == 8) data.assign(reinterpret_cast<const char*>(bytes), count);
  if (bytes) XFree(bytes);
  return type != None;
}

enum class Answer { text, refused, silent };

// Asks the owner of a selection for it in a target: the bytes it sent and their type, a
// refusal, or silence (no answer in time, or an INCR transfer that stopped).
Answer Ask(Atom selection, Atom target, std::string& data, Atom& type) {
  XSide& x = X();
  XDeleteProperty(x.d, x.window, x.property);
  XConvertSelection(x.d, selection, target, x.property, x.window, x.lastInput ? x.lastInput : CurrentTime);
  XEvent e;
  if (!WaitFor(
          [&](const XEvent& ev) {
            return ev.type == SelectionNotify && ev.xselection.requestor == x.window && ev.xselection.selection == selection;
          },
          e))
    return Answer::silent;
  if (e.xselection.property == None || !TakeProperty(data, type)) return Answer::refused;
  if (type != x.incr) return Answer::text;
  // INCR: each piece comes as a new value of the property; an empty one ends the text.
  std::string whole;
  Atom pieceType = None;
  const auto end = Clock::now() + kLongestPaste;
  while (x.d) {
    if (whole.size() > kLargestPaste || Clock::now() > end) {
      LogError("a paste of more than %zu MB or %lld s was given up", kLargestPaste >> 20,
               static_cast<long long>(kLongestPaste.count()));
      return Answer::silent;
    }
    if (!WaitFor(
            [&](const XEvent& ev) {
              return ev.type == PropertyNotify && ev.xproperty.window == x.window && ev.xproperty.atom == x.property &&
                     ev.xproperty.state == PropertyNewValue;
            },
            e))
      return Answer::silent;
    std::string piece;
    if (!TakeProperty(piece, pieceType)) continue;
    if (piece.empty()) break;
    whole += piece;
    type = pieceType;
  }
  data = std::move(whole);
  return x.d ? Answer::text : Answer::silent;
}

}  // namespace

void SetSelectionText(SelectionKind which, const std::string& text) {
  Text(which) = text;
  XSide& x = X();
  const int i = static_cast<int>(which);
  if (!x.d || x.owner[i]) return;
  const Time time = x.lastInput ? x.lastInput : ServerTime();
  if (!x.d) return;
  XSetSelectionOwner(x.d, AtomOf(which), x.window, time);
  x.owner[i] = XGetSelectionOwner(x.d, AtomOf(which)) == x.window;
  x.since[i] = time;
  if (!x.owner[i])
    LogError("the X server did not give the program the %s selection", which == SelectionKind::clipboard ? "CLIPBOARD" : "PRIMARY");
}

std::string SelectionText(SelectionKind which) {
  XSide& x = X();
  const int i = static_cast<int>(which);
  if (!x.d) return Text(which);
  // Asked of the server each time: another program may have taken the selection before
  // its SelectionClear was read.
  const ::Window owner = XGetSelectionOwner(x.d, AtomOf(which));
  if (owner == x.window) return Text(which);
  x.owner[i] = false;
  if (owner == None) return {};
  std::string data;
  Atom type = None;
  // UTF-8, else Latin-1 from an owner that offers only that; an owner that does not answer
  // is not asked again.
  for (Atom target : {x.utf8, static_cast<Atom>(XA_STRING)}) {
    const Answer answer = Ask(AtomOf(which), target, data, type);
    if (answer == Answer::text)
      return ToEditBreaks(type == XA_STRING ? SwapLatin1(data) : FromUtf8(data.data(), data.size()));
    if (answer == Answer::silent || !x.d) break;
  }
  return {};
}

void AttachSelections(_XDisplay* display, std::function<void(_XEvent&)> otherEvents) {
  DetachSelections();
  XSide& x = X();
  x.d = display;
  x.other = std::move(otherEvents);
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  a.override_redirect = True;
  x.window = XCreateWindow(x.d, DefaultRootWindow(x.d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                           CWEventMask | CWOverrideRedirect, &a);
  x.clipboard = XInternAtom(x.d, "CLIPBOARD", False);
  x.targets = XInternAtom(x.d, "TARGETS", False);
  x.utf8 = XInternAtom(x.d, "UTF8_STRING", False);
  x.textPlain = XInternAtom(x.d, "text/plain;charset=utf-8", False);
  x.text = XInternAtom(x.d, "TEXT", False);
  x.incr = XInternAtom(x.d, "INCR", False);
  x.timestamp = XInternAtom(x.d, "TIMESTAMP", False);
  x.property = XInternAtom(x.d, "QUORVANE_SELECTION", False);
  x.clock = XInternAtom(x.d, "QUORVANE_TIME", False);
}

void DetachSelections() {
  XSide& x = X();
  if (x.d && x.window) XDestroyWindow(x.d, x.window);
  x = XSide{};
}

void NoteEventTime(const _XEvent& e) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease: X().lastInput = e.xkey.time; break;
    case ButtonPress:
    case ButtonRelease: X().lastInput = e.xbutton.time; break;
    case MotionNotify: X().lastInput = e.xmotion.time; break;
  }
}

bool SelectionEvent(_XEvent& e) {
  XSide& x = X();
  if (!x.d) return false;
  std::erase_if(x.transfers, [](const Transfer& t) { return !t.requestor || Clock::now() - t.last > kStalledTransfer; });
  switch (e.type) {
    case SelectionRequest:
      if (e.xselectionrequest.owner != x.window) return false;
      Serve(e.xselectionrequest);
      return true;
    case SelectionClear:
      if (e.xselectionclear.window != x.window) return false;
      if (e.xselectionclear.selection == x.clipboard) x.owner[0] = false;
      if (e.xselectionclear.selection == XA_PRIMARY) x.owner[1] = false;
      return true;
    case PropertyNotify: {
      if (e.xproperty.window == x.window) return true;
      if (e.xproperty.state != PropertyDelete) return false;
      for (Transfer& t : x.transfers)
        if (t.requestor == e.xproperty.window && t.property == e.xproperty.atom) {
          const ::Window requestor = t.requestor;
          SendPiece(t);
          if (!t.requestor) XSelectInput(x.d, requestor, NoEventMask);
          XFlush(x.d);
          return true;
        }
      return false;
    }
  }
  return false;
}

}  // namespace qvwin::detail
