// Resources read from the resource scripts (*.qrc) of the resource folder: strings,
// bitmaps, dialog templates and menus. The script format is described in the resource
// folder's README.md.
#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <map>

#include "internal.h"
#include "UserFile.h"

#ifndef QUORVANE_RES_DIR
// Used when the build defines no folder. EnsureLoaded turns to it only if SetResourceFolder gave
// no path and the QUORVANE_RES environment variable is unset or empty.
#define QUORVANE_RES_DIR ""
#endif

namespace {

using qvwin::DialogItemTemplate;
using qvwin::DialogTemplate;
using qvwin::MenuTemplate;
using qvwin::MenuTemplateItem;

// A cursor: its picture file and hot spot.
struct CursorEntry {
  // Built by ReadScript: an absolute name from the script is kept as it stands, any other is put
  // after the folder of that script.
  std::string path;
  int hotX = 0;
  int hotY = 0;
};

// Everything read from the scripts, in one object so that SetResourceFolder and
// SetResourceOverride can drop it whole by assigning a fresh one. The Find functions hand out
// pointers into these maps. Adding entries to a std::map does not move the others, but such a
// reset makes every pointer handed out earlier invalid.
struct ResourceState {
  std::string folder;  // empty: not chosen yet
  std::string overrideFolder;  // read after folder; its resources replace those of the same id
  // Set by EnsureLoaded before it reads anything, whether or not the reading succeeds, so a failed
  // load is not tried again until a setter replaces the state.
  bool loaded = false;
  std::map<UINT, std::string> strings;
  std::map<int, std::string> bitmaps;  // id -> absolute path
  std::map<int, CursorEntry> cursors;
  std::map<int, std::string> icons;    // id -> absolute path of the picture
  std::map<int, DialogTemplate> dialogs;
  std::map<int, MenuTemplate> menus;
  std::map<int, std::vector<ACCEL>> accelerators;
  std::map<std::string, std::string> data;  // raw data by DataKey of its name
  // Kept after loading for LoadResources and ReadResourceErrors. An entry here does not mean that
  // nothing was loaded: what was read properly stays in the maps.
  std::vector<std::string> errors;
};

// Raw-data resources are named by number ("#10") or by a name compared without regard to case.
std::string DataKey(const std::string& name) {
  std::string key = name;
  // Both the storing side (ReadScript) and the lookup (FindData) go through here, so "logo" and
  // "Logo" meet at "LOGO". The cast to unsigned char is needed because toupper is undefined for
  // negative values, which bytes above 127 are where char is signed.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// A function-local static is constructed on the first call, so the state exists even when a static
// initializer elsewhere asks for a resource.
ResourceState& R() {
  static ResourceState r;
  return r;
}

// An entry of the name tables below. They are searched from the front with an exact,
// case-sensitive comparison, so "ws_child" is not found.
struct NamedValue {
  const char* name;
  DWORD value;
};

// Style names accepted in scripts.
const NamedValue kStyleNames[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW}, {"WS_POPUPWINDOW", WS_POPUPWINDOW},
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME}, {"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW}, {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    {"WS_EX_STATICEDGE", WS_EX_STATICEDGE}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
    {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY}, {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
    {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_CENTER", DS_CENTER},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_BITMAP", BS_BITMAP}, {"BS_LEFT", BS_LEFT},
    {"BS_RIGHT", BS_RIGHT}, {"BS_CENTER", BS_CENTER}, {"BS_TOP", BS_TOP}, {"BS_BOTTOM", BS_BOTTOM},
    {"BS_VCENTER", BS_VCENTER}, {"BS_PUSHLIKE", BS_PUSHLIKE}, {"BS_MULTILINE", BS_MULTILINE},
    {"BS_NOTIFY", BS_NOTIFY}, {"BS_FLAT", BS_FLAT}, {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT}, {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT}, {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME},
    {"SS_WHITEFRAME", SS_WHITEFRAME}, {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_OWNERDRAW", SS_OWNERDRAW}, {"SS_BITMAP", SS_BITMAP}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
    {"SS_ETCHEDVERT", SS_ETCHEDVERT}, {"SS_ETCHEDFRAME", SS_ETCHEDFRAME}, {"SS_NOPREFIX", SS_NOPREFIX},
    {"SS_NOTIFY", SS_NOTIFY}, {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"SS_SUNKEN", SS_SUNKEN},
};

// Declared early because VirtualKeyOf needs it before its definition further down.
bool ParseInt(const std::string& s, long& out);

// Two names may share one key: PAGEUP and PRIOR both give VK_PRIOR, PAGEDOWN and NEXT both give
// VK_NEXT. Letters and digits are missing here because VirtualKeyOf handles single characters
// itself.
const NamedValue kKeyNames[] = {
    {"BACK", VK_BACK},     {"TAB", VK_TAB},       {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE},   {"PRIOR", VK_PRIOR},   {"PAGEUP", VK_PRIOR},  {"NEXT", VK_NEXT},
    {"PAGEDOWN", VK_NEXT}, {"END", VK_END},       {"HOME", VK_HOME},     {"LEFT", VK_LEFT},
    {"UP", VK_UP},         {"RIGHT", VK_RIGHT},   {"DOWN", VK_DOWN},     {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE}, {"ADD", VK_ADD},       {"SUBTRACT", VK_SUBTRACT}, {"F1", VK_F1},
    {"F2", VK_F2},         {"F3", VK_F3},         {"F4", VK_F4},         {"F5", VK_F5},
    {"F6", VK_F6},         {"F7", VK_F7},         {"F8", VK_F8},         {"F9", VK_F9},
    {"F10", VK_F10},       {"F11", VK_F11},       {"F12", VK_F12},
};

// A virtual key by name ("F5", "DELETE", a letter or digit) or number; 0 when unknown.
WORD VirtualKeyOf(const std::string& w) {
  long v;
  // One-character words are kept out of the number case, so that "8" means the 8 key (code 56) and
  // not virtual key 8, which is VK_BACK. Key 8 by number has to be written with more characters,
  // as "0x8".
  if (w.size() > 1 && ParseInt(w, v) && v > 0 && v < 256) return static_cast<WORD>(v);
  // The virtual key codes of letters and digits equal their upper-case ASCII codes, so "a" and "A"
  // both give 65.
  if (w.size() == 1 && std::isalnum(static_cast<unsigned char>(w[0])))
    return static_cast<WORD>(std::toupper(static_cast<unsigned char>(w[0])));
  for (const NamedValue& k : kKeyNames)
    if (w == k.name) return static_cast<WORD>(k.value);
  return 0;
}

// Splits a line into words; "quoted text" is one word with its escapes resolved.
// Returns false (with a message) on an unterminated quote or a bad escape.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& err) {
  // The two output vectors grow in step: quoted[n] tells whether words[n] came from quotes.
  // ReadScript depends on this to tell the text "5" from the number 5. After a false return they
  // may hold the words before the bad one, so the caller must drop the line.
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment starts only where a word could start. Inside a quoted text, or in the middle of a
    // plain word such as a#b, the # is an ordinary character.
    if (c == '#') break;
    if (c == '"') {
      std::string s;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d != '\\') {
          s += d;
          continue;
        }
        // A backslash as the last character has nothing to escape. Leaving the loop with closed
        // still false reports it as an unterminated text.
        if (i >= line.size()) break;
        char e = line[i++];
        switch (e) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case '\\': s += '\\'; break;
          case '"': s += '"'; break;
          case 'x': {
            // Exactly two digits are taken, so \x412 gives the byte 0x41 ("A") followed by the
            // character 2. The length test comes first and keeps line[i + 1] inside the line.
            if (i + 2 > line.size() || !isxdigit(static_cast<unsigned char>(line[i])) ||
                !isxdigit(static_cast<unsigned char>(line[i + 1]))) {
              err = "bad \\x escape";
              return false;
            }
            s += static_cast<char>(std::strtol(line.substr(i, 2).c_str(), nullptr, 16));
            i += 2;
            break;
          }
          default: err = std::string("unknown escape \\") + e; return false;
        }
      }
      if (!closed) {
        err = "unterminated quoted text";
        return false;
      }
      words.push_back(s);
      // Pushed even when the text is empty: "" is a word of its own, so an empty string or caption
      // still counts in the word checks of ReadScript.
      quoted.push_back(true);
      continue;
    }
    // A plain word also ends at a quote, so ab"cd" becomes two words, ab and cd. The character at
    // i is none of the stopping characters here, so the word has at least one character and the
    // outer loop moves on.
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '"') ++j;
    words.push_back(line.substr(i, j - i));
    quoted.push_back(false);
    i = j;
  }
  return true;
}

// Base 0 lets the prefix choose the notation: "16", "0x10" and "020" all give 16, so a leading
// zero means octal. The whole word must be a number ("12px" is refused), and out is left alone on
// failure.
bool ParseInt(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success. Without this, an ERANGE left
  // by an earlier call would make a good number fail.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 0);
  // A number too long for a long comes back clamped with ERANGE: refused, not saturated.
  if (!end || *end || errno == ERANGE) return false;
  out = v;
  return true;
}

// A resource looked up by number travels in a 16-bit MAKEINTRESOURCE, so a number outside
// 0..65535 could be stored but never found again.
bool ParseResourceId(const std::string& s, long& out) { return ParseInt(s, out) && out >= 0 && out <= 0xFFFF; }

// Numbers kept in ints: dialog coordinates and sizes, control ids (-1 among them), hot spots.
bool ParseInt32(const std::string& s, long& out) {
  // Where long has 64 bits, ParseInt accepts 3000000000, which the callers' casts to int would
  // change into another number. out may already hold the refused value when this returns false.
  return ParseInt(s, out) && out >= std::numeric_limits<int>::min() && out <= std::numeric_limits<int>::max();
}

// Combines parts separated by '|', each a number or a name from kStyleNames: "WS_CHILD|WS_VISIBLE"
// gives 0x40000000 | 0x10000000 = 0x50000000. Nothing trims blanks, so an unquoted style must be
// written without spaces to stay one word. On failure out holds the parts read so far.
bool ParseStyle(const std::string& s, DWORD& out, std::string& err) {
  out = 0;
  size_t start = 0;
  // The comparison includes s.size() so that the empty part after a trailing bar is looked at too.
  // For "WS_CHILD|" start becomes 9, the size, and the empty part is then refused as an unknown
  // style.
  while (start <= s.size()) {
    size_t bar = s.find('|', start);
    std::string part = s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    long v;
    if (ParseInt(part, v)) {
      out |= static_cast<DWORD>(v);
    } else {
      bool found = false;
      for (const NamedValue& n : kStyleNames) {
        if (part == n.name) {
          out |= n.value;
          found = true;
          break;
        }
      }
      if (!found) {
        err = "unknown style \"" + part + "\"";
        return false;
      }
    }
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return true;
}

// Reads the words from index from onwards as flags. An unknown word does not stop the loop: err
// keeps the last one and the known flags are still returned, so the caller can report the mistake
// and keep the item.
UINT ParseMenuFlags(const std::vector<std::string>& w, size_t from, std::string& err) {
  UINT flags = 0;
  for (size_t i = from; i < w.size(); ++i) {
    if (w[i] == "GRAYED") flags |= MF_GRAYED;
    else if (w[i] == "DISABLED") flags |= MF_DISABLED;
    else if (w[i] == "CHECKED") flags |= MF_CHECKED;
    else if (w[i] == "MENUBARBREAK") flags |= MF_MENUBARBREAK;
    else if (w[i] == "MENUBREAK") flags |= MF_MENUBREAK;
    else if (w[i] == "OWNERDRAW") flags |= MF_OWNERDRAW;
    else err = "unknown menu flag \"" + w[i] + "\"";
  }
  return flags;
}

// Deepest nesting of POPUPs in a menu: far beyond any menu a user can follow, and it keeps
// the menus built, copied and freed from a script (each level a recursion) off the end of
// the stack whatever the script holds.
constexpr size_t kMaxMenuDepth = 32;

// Reads one script; errors are collected as "file:line: message".
void ReadScript(const std::string& folder, const std::string& name) {
  // Works line by line as a state machine. Outside a block, a line is either a complete resource,
  // stored at once, or the head of a dialog, menu or accelerator table. Such a block is gathered
  // in a local variable and stored when its END is read. A bad line is reported and skipped, and
  // reading goes on with the next.
  ResourceState& r = R();
  std::string path = folder + "/" + name;
  std::string text, error;
  if (UserFile::Read(path, 16u << 20, text, &error) != UserFile::Status::Read) {
    r.errors.push_back(error);
    return;
  }
  std::istringstream in(text);
  enum class Block { none, dialog, menu, accelerators } block = Block::none;
  int accelId = 0;
  std::vector<ACCEL> accel;
  DialogTemplate dlg;
  MenuTemplate menu;
  std::vector<std::vector<MenuTemplateItem>*> menuStack;
  size_t skippedLevels = 0;  // POPUP levels beyond kMaxMenuDepth, read but not kept
  bool menuDamaged = false;  // such a menu is not kept
  std::string line;
  int lineNo = 0;
  // Captures lineNo by reference, so each message carries the number of the line being read when
  // it is called.
  auto fail = [&](const std::string& msg) { r.errors.push_back(path + ":" + std::to_string(lineNo) + ": " + msg); };
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> w;
    std::vector<bool> q;
    std::string err;
    if (!Tokenize(line, w, q, err)) {
      fail(err);
      continue;
    }
    if (w.empty()) continue;
    const std::string& key = w[0];
    long id = 0;
    if (block == Block::none) {
      if (key == "STRING") {
        if (w.size() != 3 || !ParseResourceId(w[1], id) || !q[2]) {
          fail("expected: STRING <id 0..65535> \"text\"");
          continue;
        }
        // Assigning through operator[] makes the later definition win, within one script and
        // across scripts. The override folder works through this, since EnsureLoaded reads it
        // second.
        r.strings[static_cast<UINT>(id)] = w[2];
      } else if (key == "DATA") {
        // The name may be a number without quotes or any non-empty quoted text. A quoted "10" is
        // therefore the name 10, while a plain 10 is the number.
        if (w.size() != 3 || !q[2] || (!q[1] && !ParseResourceId(w[1], id)) || w[1].empty()) {
          fail("expected: DATA <id or \"name\"> \"bytes\"");
          continue;
        }
        // Numbers are stored in decimal after a '#', whatever their notation in the script: 0x0A
        // becomes "#10". FindData builds the same key from a MAKEINTRESOURCE number, so the two
        // forms must be changed together.
        r.data[q[1] ? DataKey(w[1]) : "#" + std::to_string(id)] = w[2];
      } else if (key == "BITMAP") {
        if (w.size() != 3 || !ParseResourceId(w[1], id) || !q[2]) {
          fail("expected: BITMAP <id 0..65535> \"file\"");
          continue;
        }
        r.bitmaps[static_cast<int>(id)] = w[2].size() && w[2][0] == '/' ? w[2] : folder + "/" + w[2];
      } else if (key == "ICON") {
        if (w.size() != 3 || !ParseResourceId(w[1], id) || !q[2]) {
          fail("expected: ICON <id 0..65535> \"file\"");
          continue;
        }
        r.icons[static_cast<int>(id)] = w[2].size() && w[2][0] == '/' ? w[2] : folder + "/" + w[2];
      } else if (key == "CURSOR") {
        long hx = 0, hy = 0;
        if (w.size() != 5 || !ParseResourceId(w[1], id) || !q[2] || !ParseInt32(w[3], hx) ||
            !ParseInt32(w[4], hy) || hx < 0 || hy < 0) {
          fail("expected: CURSOR <id 0..65535> \"file\" <hot x> <hot y>");
          continue;
        }
        r.cursors[static_cast<int>(id)] =
            CursorEntry{w[2].size() && w[2][0] == '/' ? w[2] : folder + "/" + w[2], static_cast<int>(hx), static_cast<int>(hy)};
      } else if (key == "DIALOG") {
        long x, y, cx, cy;
        if (w.size() < 7 || !ParseResourceId(w[1], id) || !q[2] || !ParseInt32(w[3], x) ||
            !ParseInt32(w[4], y) || !ParseInt32(w[5], cx) || !ParseInt32(w[6], cy) || cx < 0 || cy < 0) {
          fail("expected: DIALOG <id 0..65535> \"caption\" <x> <y> <width> <height> [STYLE s] [EXSTYLE s] [FONT \"face\" points] "
               "[UNITS DIALOG|PIXELS]");
          continue;
        }
        // Starts from a fresh template, or the controls and options of the dialog read before
        // would carry over into this one.
        dlg = DialogTemplate{};
        dlg.id = static_cast<int>(id);
        dlg.caption = w[2];
        dlg.x = static_cast<int>(x), dlg.y = static_cast<int>(y), dlg.cx = static_cast<int>(cx), dlg.cy = static_cast<int>(cy);
        // Holds only when no STYLE option follows. ParseStyle starts from 0, so a given style
        // replaces these flags instead of adding to them.
        dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        bool ok = true;
        // The options may come in any order, and each branch moves i past its own arguments. An
        // option without its arguments, such as STYLE as the last word, falls through to the
        // "unexpected" branch.
        for (size_t i = 7; i < w.size() && ok; ++i) {
          if (w[i] == "STYLE" && i + 1 < w.size()) {
            ok = ParseStyle(w[++i], dlg.style, err);
          } else if (w[i] == "EXSTYLE" && i + 1 < w.size()) {
            ok = ParseStyle(w[++i], dlg.exStyle, err);
          } else if (w[i] == "FONT" && i + 2 < w.size() && q[i + 1]) {
            long pts;
            dlg.fontFace = w[i + 1];
            ok = ParseInt(w[i + 2], pts) && pts > 0 && pts < 100;
            if (!ok) err = "bad font size";
            dlg.fontPoints = static_cast<int>(pts);
            i += 2;
          } else if (w[i] == "UNITS" && i + 1 < w.size() && (w[i + 1] == "DIALOG" || w[i + 1] == "PIXELS")) {
            dlg.dialogUnits = w[++i] == "DIALOG";
          } else {
            ok = false;
            err = "unexpected \"" + w[i] + "\"";
          }
        }
        // The block is not entered after a bad head, so the CONTROL lines and the END that follow
        // are each reported as an unknown resource.
        if (!ok) {
          fail(err);
          continue;
        }
        block = Block::dialog;
      } else if (key == "ACCELERATORS") {
        if (w.size() != 2 || !ParseResourceId(w[1], id)) {
          fail("expected: ACCELERATORS <id 0..65535>");
          continue;
        }
        accelId = static_cast<int>(id);
        accel.clear();
        block = Block::accelerators;
      } else if (key == "MENU") {
        if (w.size() != 2 || !ParseResourceId(w[1], id)) {
          fail("expected: MENU <id 0..65535>");
          continue;
        }
        menu = MenuTemplate{};
        menu.id = static_cast<int>(id);
        menuStack.clear();
        // The bottom entry is the item list of the menu itself, and one more is pushed for each
        // open POPUP. The back of the stack is the list that new items go into.
        menuStack.push_back(&menu.items);
        skippedLevels = 0;
        menuDamaged = false;
        block = Block::menu;
      } else {
        fail("unknown resource \"" + key + "\"");
      }
      continue;
    }
    if (block == Block::accelerators) {
      if (key == "END") {
        // The table is stored only here, so one cut off by the end of the file is not kept, while
        // an empty one is.
        r.accelerators[accelId] = accel;
        block = Block::none;
        continue;
      }
      long cmd;
      ACCEL a{0, 0, 0};
      bool ok = w.size() >= 3 && ParseResourceId(w[2], cmd);
      if (ok && key == "VKEY") {
        // FVIRTKEY marks key as a virtual key code. KEY lines leave it out and store the character
        // code itself, so there "a" (97) and "A" (65) are different keys.
        a.fVirt = FVIRTKEY;
        a.key = VirtualKeyOf(w[1]);
        ok = a.key != 0;
      } else if (ok && key == "KEY" && q[1] && w[1].size() == 1) {
        a.key = static_cast<unsigned char>(w[1][0]);
      } else {
        ok = false;
      }
      for (size_t i = 3; ok && i < w.size(); ++i) {
        if (w[i] == "SHIFT") a.fVirt |= FSHIFT;
        else if (w[i] == "CONTROL") a.fVirt |= FCONTROL;
        else if (w[i] == "ALT") a.fVirt |= FALT;
        else ok = false;
      }
      if (!ok) {
        fail("expected: VKEY <key> <command> [SHIFT] [CONTROL] [ALT], KEY \"c\" <command> [ALT], or END");
        continue;
      }
      // The cast loses nothing, because ParseResourceId has limited cmd to 0..65535.
      a.cmd = static_cast<WORD>(cmd);
      accel.push_back(a);
      continue;
    }
    if (block == Block::dialog) {
      if (key == "END") {
        r.dialogs[dlg.id] = dlg;
        block = Block::none;
        continue;
      }
      long cid, x, y, cx, cy;
      // The control id goes through ParseInt32 and not ParseResourceId, so that -1 is accepted.
      if (key != "CONTROL" || w.size() < 8 || !ParseInt32(w[2], cid) || !q[3] ||
          !ParseInt32(w[4], x) || !ParseInt32(w[5], y) || !ParseInt32(w[6], cx) || !ParseInt32(w[7], cy)) {
        fail("expected: CONTROL <class> <id> \"text\" <x> <y> <width> <height> [STYLE s] [EXSTYLE s], or END");
        continue;
      }
      DialogItemTemplate item;
      item.className = w[1];
      item.id = static_cast<int>(cid);
      item.text = w[3];
      item.x = static_cast<int>(x), item.y = static_cast<int>(y), item.cx = static_cast<int>(cx), item.cy = static_cast<int>(cy);
      bool ok = true;
      for (size_t i = 8; i < w.size() && ok; ++i) {
        if (w[i] == "STYLE" && i + 1 < w.size())
          ok = ParseStyle(w[++i], item.style, err);
        else if (w[i] == "EXSTYLE" && i + 1 < w.size())
          ok = ParseStyle(w[++i], item.exStyle, err);
        else {
          ok = false;
          err = "unexpected \"" + w[i] + "\"";
        }
      }
      if (!ok) {
        fail(err);
        continue;
      }
      dlg.items.push_back(item);
      continue;
    }
    // Menu block.
    if (skippedLevels > 0) {
      // Inside a POPUP nested too deep: only the nesting is followed.
      if (key == "POPUP") ++skippedLevels;
      // Each skipped POPUP needs its own END. With the refused one counted as 1, a POPUP inside it
      // gives 2, and two ENDs bring the count back to 0. The next line then belongs again to the
      // deepest list that was kept.
      if (key == "END") --skippedLevels;
      continue;
    }
    if (key == "END") {
      // With only the bottom entry left, END closes the MENU itself; otherwise it closes the
      // innermost POPUP.
      if (menuStack.size() == 1) {
        if (!menuDamaged) r.menus[menu.id] = menu;
        menu = MenuTemplate();
        block = Block::none;
      } else {
        menuStack.pop_back();
      }
      continue;
    }
    MenuTemplateItem item;
    // The stack holds one entry more than there are open POPUPs. With 32 open its size is 33,
    // which is above kMaxMenuDepth, so the 33rd level is the first to be refused.
    if (key == "POPUP" && menuStack.size() > kMaxMenuDepth) {
      fail("menu " + std::to_string(menu.id) + " nests POPUPs deeper than " + std::to_string(kMaxMenuDepth) +
           " levels: the menu is not kept");
      skippedLevels = 1;
      menuDamaged = true;
    } else if (key == "POPUP" && w.size() >= 2 && q[1]) {
      item.text = w[1];
      item.flags = MF_POPUP | ParseMenuFlags(w, 2, err);
      if (!err.empty()) fail(err);
      menuStack.back()->push_back(item);
      // The pointer leads into the item just added to the parent list. It stays valid because only
      // the list at the back of the stack grows: the parent gets no new items, and so cannot
      // reallocate, until END has popped this entry.
      menuStack.push_back(&menuStack.back()->back().children);
    } else if (key == "ITEM" && w.size() >= 3 && ParseResourceId(w[1], id) && q[2]) {
      item.id = static_cast<UINT>(id);
      item.text = w[2];
      item.flags = ParseMenuFlags(w, 3, err);
      // A wrong flag is reported, but the item is still added with the flags that were understood.
      if (!err.empty()) fail(err);
      menuStack.back()->push_back(item);
    } else if (key == "SEPARATOR" && w.size() == 1) {
      item.flags = MF_SEPARATOR;
      menuStack.back()->push_back(item);
    } else {
      fail("expected: POPUP \"text\", ITEM <id> \"text\" [flags], SEPARATOR or END");
    }
  }
  // A block still open here was never stored, so its dialog, menu or table is lost, while the
  // resources completed earlier in the script remain.
  if (block != Block::none) r.errors.push_back(path + ": missing END at the end of the file");
}

// Reads every script of a folder, in name order.
void ReadFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      // The extension is compared without regard to case, and a file named just ".qrc" does not
      // count as a script.
      if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".qrc") == 0) names.push_back(n);
    }
    closedir(d);
  } else {
    R().errors.push_back(folder + ": resource folder not found");
  }
  // readdir gives no fixed order. Sorting makes it predictable which script wins when two define
  // the same id: the later name, by byte value, so "B.qrc" comes before "a.qrc".
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) ReadScript(folder, n);
}

// Every lookup calls this first, so the scripts are read on first use. Both folders share the same
// maps and error list, and the errors are logged once per load.
void EnsureLoaded() {
  ResourceState& r = R();
  if (r.loaded) return;
  r.loaded = true;
  if (r.folder.empty()) {
    const char* env = std::getenv("QUORVANE_RES");
    r.folder = env && *env ? env : QUORVANE_RES_DIR;
  }
  ReadFolder(r.folder);
  // A laid-over folder's resources replace those of the same id.
  if (!r.overrideFolder.empty()) ReadFolder(r.overrideFolder);
  for (const std::string& e : r.errors) qvwin::detail::LogError("resources: %s", e.c_str());
}

// Turns a Win32 resource name into a number: a MAKEINTRESOURCE value is the number itself and
// "#12" gives 12. Other names give -1, which LoadBitmap treats as not found.
int IdOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  if (name && name[0] == '#') return std::atoi(name + 1);
  return -1;
}

}  // namespace

namespace qvwin {

void SetResourceFolder(const std::string& path) {
  // Copied out first because the assignment below clears the whole state. The fresh state has
  // loaded false, so the next lookup reads the scripts again.
  std::string over = R().overrideFolder;
  R() = ResourceState{};
  R().folder = path;
  R().overrideFolder = over;
}

void SetResourceOverride(const std::string& path) {
  std::string folder = R().folder;
  R() = ResourceState{};
  // Once a load has taken place, this is the folder it settled on, including one from the
  // environment, so changing QUORVANE_RES afterwards has no effect here.
  R().folder = folder;
  R().overrideFolder = path;
}

std::string GetResourceOverride() { return R().overrideFolder; }

std::string GetResourceFolder() {
  // The load comes first because EnsureLoaded is what picks the folder when none was set.
  EnsureLoaded();
  return R().folder;
}

bool LoadResources() {
  EnsureLoaded();
  // False means that at least one error was recorded; the resources that were read can still be
  // looked up.
  return R().errors.empty();
}

std::vector<std::string> ReadResourceErrors() {
  EnsureLoaded();
  return R().errors;
}

const char* FindString(UINT id) {
  EnsureLoaded();
  auto it = R().strings.find(id);
  // The pointer is valid until one of the setters resets the state. As a C string it ends at the
  // first zero byte, which a \x00 escape in the script can put inside the text.
  return it == R().strings.end() ? nullptr : it->second.c_str();
}

}  // namespace qvwin

namespace qvwin::detail {

bool FindCursorResource(int id, std::string& path, int& hotX, int& hotY) {
  EnsureLoaded();
  auto it = R().cursors.find(id);
  // The output arguments are left untouched when there is no such cursor.
  if (it == R().cursors.end()) return false;
  path = it->second.path;
  hotX = it->second.hotX;
  hotY = it->second.hotY;
  return true;
}

}  // namespace qvwin::detail

namespace qvwin {

const DialogTemplate* FindDialogTemplate(int id) {
  EnsureLoaded();
  auto it = R().dialogs.find(id);
  return it == R().dialogs.end() ? nullptr : &it->second;
}

const MenuTemplate* FindMenuTemplate(int id) {
  EnsureLoaded();
  auto it = R().menus.find(id);
  return it == R().menus.end() ? nullptr : &it->second;
}

const std::vector<ACCEL>* FindAccelerators(int id) {
  EnsureLoaded();
  auto it = R().accelerators.find(id);
  return it == R().accelerators.end() ? nullptr : &it->second;
}

std::string FindIconPath(int id) {
  EnsureLoaded();
  auto it = R().icons.find(id);
  return it == R().icons.end() ? std::string() : it->second;
}

const std::string* FindData(LPCSTR name) {
  EnsureLoaded();
  if (name == nullptr) return nullptr;
  const std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : DataKey(name);
  auto it = R().data.find(key);
  return it == R().data.end() ? nullptr : &it->second;
}

std::string FindBitmapPath(int id) {
  EnsureLoaded();
  auto it = R().bitmaps.find(id);
  return it == R().bitmaps.end() ? std::string() : it->second;
}

}  // namespace qvwin

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  // Looked up before the buffer is checked, so even a call with a null buffer loads the scripts.
  const char* s = qvwin::FindString(id);
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!s) return 0;
  // One byte is reserved for the terminator: with size 5 the text "Hello!" is copied as "Hell" and
  // 4 is returned. The result counts the bytes copied without the terminator.
  int n = std::min<int>(size - 1, static_cast<int>(std::strlen(s)));
  std::memcpy(buffer, s, static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

HRSRC FindResource(HMODULE, LPCSTR name, LPCSTR type) {
  if (type != RT_RCDATA) return nullptr;
  // The handle is the address of the stored std::string. LoadResource passes it on unchanged, and
  // SizeofResource and LockResource cast it back, so all four must agree on this type.
  return reinterpret_cast<HRSRC>(const_cast<std::string*>(qvwin::FindData(name)));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return reinterpret_cast<HGLOBAL>(resource); }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  // Takes the size from the string and not from a terminator, so data with zero bytes in it keeps
  // its full length.
  return resource == nullptr ? 0 : static_cast<DWORD>(reinterpret_cast<const std::string*>(resource)->size());
}

LPVOID LockResource(HGLOBAL loaded) {
  return loaded == nullptr ? nullptr : const_cast<char*>(reinterpret_cast<const std::string*>(loaded)->data());
}

// There is nothing to free: the bytes belong to the resource state and stay there until a setter
// resets it.
BOOL FreeResource(HGLOBAL) { return FALSE; }

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  int id = IdOf(name);
  if (id < 0) return nullptr;
  std::string path = qvwin::FindBitmapPath(id);
  return path.empty() ? nullptr : qvwin::LoadBitmapFile(path);
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
  if (type != IMAGE_BITMAP || !name) return nullptr;
  // With LR_LOADFROMFILE the name is a file path, so a number in its place is refused before it
  // could be read as a pointer to text. The requested width and height are ignored in both cases.
  if (flags & LR_LOADFROMFILE) return IS_INTRESOURCE(name) ? nullptr : qvwin::LoadBitmapFile(name);
  return LoadBitmap(instance, name);
}
