// The sky diary's data that is read rather than computed: the numbered text blocks that
// explain each kind of event, the stars that the Moon may pass, and the meteor showers.
//
// Text-block file (path: string 6200): blocks that begin with a number line (a line of
// only digits and '-' holding one integer, blanks around it allowed) and run to the next
// number line or the end of the file; every other line, the empty one included, is text.
//
// Star list (path: string 6201): a string file of the shared table's format whose entries
// 6201, 6202, ... (up to the first missing number) are one star each, 15 fields separated
// by ';': name; identifier kind; identifier number; magnitude; RA hours; RA minutes; RA
// seconds; declination sign; degrees; arc minutes; arc seconds; proper motion in right
// ascension (of the right ascension itself, arc seconds per year); proper motion in
// declination (arc seconds per year); parallax (arc seconds); radial velocity (km/s). The
// list is read into a table of its own: the shared string table is never replaced.
//
// Meteor showers: entries 6101, 6102, ... of the shared string table, 12 fields separated
// by ';': headline text (code and rate); name; day and month of the maximum; day and
// month of the start; day and month of the end; zenithal hourly rate; radiant right
// ascension hours and minutes; radiant declination in whole degrees.
#ifndef QVDIARY_DIARYDATA_H
#define QVDIARY_DIARYDATA_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "almavent.h"

namespace QVGUI {

// A string lookup: the text of an id, or null when there is none.
using DiaryStringLookup = std::function<const char*(unsigned long id)>;

// One star of the occultation list: the engine's star record and what identifies it.
struct DiaryStar {
    std::int32_t kind = 0;    // field 1: first part of the identifier
    std::int32_t number = 0;  // field 2: second part
    StarObject star;          // place (rad), motion per Julian century of the RA itself and
                              // of the declination (rad), parallax (rad), radial velocity (km/s)
    float magnitude = 0.0f;   // field 3
    char name[30] = {};       // field 0, cut to 29 characters
};

// One meteor shower: the searcher's record (radiant, and what CalcShower computes) and the
// shower list's own values.
struct DiaryShower {
    SHOWER shower;                  // date = 0 h UT of the maximum once expanded
    char text[30] = {};             // field 0: headline text, cut to 29 characters
    std::string name;               // field 1
    std::int16_t values[7] = {};    // fields 2-8: maximum day, month; start day, month;
                                    // end day, month; zenithal hourly rate
    double instant = 0.0;           // UT instant of the event: the radiant's culmination
};

// ParseBlockNumber: the block number of a number line, or -10 for a text line.
std::int32_t ParseBlockNumber(const char* line);

// CheckTextBlocks: whether text is a whole text-block file: it ends with a line end (a
// copy cut short ends inside a line), it has a number line, and no line holds a control
// character but a tab (or the carriage return of a line end).
// Returned: false at the first fault, with why saying which line.
bool CheckTextBlocks(const std::string& text, std::string& why);

// ReadTextBlockFile: the whole text of the installed text-block file at path, when it
// passes CheckTextBlocks. False, text empty, when it is missing (quietly), cannot be read
// or is not whole: the last two are told (UserFile::Tell) as a damaged file of the
// installation, naming it.
bool ReadTextBlockFile(const char* path, std::string& text);

// ReadTextBlock: out = the text of block `block` of the file at path (ReadTextBlockFile),
// every line of it trimmed and followed by one blank; empty when the file is missing or
// damaged or the block is missing. Lines are read whole, however long.
void ReadTextBlock(const char* path, std::string& out, std::int32_t block);

// StarDesignation: a star's name as the program writes designations: a Bright Star
// Catalogue name of a Flamsteed number and Greek letter becomes the number, a space, the
// letter spelled (with its superscript) and the constellation ("47Rho Leo" 47 Rho Leo,
// "73Xi 2Cet" 73 Xi2 Cet, "Alp Tau" Alpha Tau); a proper name is kept as it is.
std::string StarDesignation(const std::string& name);

// ParseStarEntry / ParseShowerEntry: one entry of the lists above (a star's name through
// StarDesignation). Missing fields read as empty (0). Returned: false for a null entry.
bool ParseStarEntry(const char* entry, DiaryStar& star);
bool ParseShowerEntry(const char* entry, DiaryShower& shower);

// LoadOccultationStars: the stars of the list whose path is string 6201 of `strings`
// (resolved with QuorvanePath::GetPath). Returned: false when the path does not resolve;
// true otherwise (the list may be empty, also for a file that does not read).
bool LoadOccultationStars(std::vector<DiaryStar>& stars, const DiaryStringLookup& strings);
bool LoadOccultationStars(std::vector<DiaryStar>& stars);  // the shared string table
// ReadStarList: the stars of the string file at an absolute path (6201, 6202, ...).
bool ReadStarList(const char* file, std::vector<DiaryStar>& stars);

// LoadMeteorShowers: the showers of entries 6101 upward. Returned: false (nothing loaded)
// when entry 6101 is missing.
bool LoadMeteorShowers(std::vector<DiaryShower>& showers, const DiaryStringLookup& strings);
bool LoadMeteorShowers(std::vector<DiaryShower>& showers);  // the shared string table

// ExpandShowers: for every shower and every year of [from, to] (both taken at 0 h of their
// dates), a maximum that falls inside [from, to] (both ends included) becomes an event of
// kind 28 whose detail is a new DiaryShower (owned by the caller: ReleaseShowerEvents), its
// date 0 h UT of the maximum, completed by searcher->CalcShower and timed at the radiant's
// culmination in UT. A maximum on a day its month lacks (29 February) falls on the month's
// last day. Returned: the number of events appended.
std::int32_t ExpandShowers(double from, double to, const std::vector<DiaryShower>& showers,
                           std::vector<ROZENTRY>& events, CRozOvudaEvents* searcher);

// ReleaseShowerEvents: deletes the DiaryShower of every kind-28 event and nulls it.
void ReleaseShowerEvents(std::vector<ROZENTRY>& events);

// Text helpers of the list formats.
// ClipField: copies the text up to `separator` (or the end) into out and moves the cursor
// past the separator. Returned: false when nothing was left.
bool ClipField(char separator, const char*& cursor, std::string& out);
// TrimBlanks: the text without blanks, tabs and line ends at both ends.
std::string TrimBlanks(const std::string& text);

}  // namespace QVGUI

#endif  // QVDIARY_DIARYDATA_H
