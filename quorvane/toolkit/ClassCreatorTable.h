// ClassCreatorTable: the class registry of layout codes.
//
// A layout record names its class by a four-character code in field 0. The registry maps
// each code to the creator that builds an object of that class from the layout stream;
// panels build their children through it, and code that opens a layout file builds the
// file's panel through it. It is filled once at start-up (RegisterAll) and emptied when
// the application ends (Clear).
//
// A creator reads (or takes the pending field set of) one record and returns the new
// object, or null. The table lists every code the program's layouts use; the classes above
// the toolkit (panels, object information, the diary, user objects, the shell's panels)
// give their creators through Provide from their modules' Register functions, which the
// shell's WireProgram calls at start-up. A listed code reached without a creator (its
// module was never registered) creates nothing and is told on the standard error by its
// code; the record has been consumed all the same.
#ifndef QVTOOLKIT_CLASSCREATORTABLE_H
#define QVTOOLKIT_CLASSCREATORTABLE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CWnd;

using ClassCreator = CWnd* (*)(std::FILE* stream, CWnd* parent);

struct ClassCreatorEntry {
    std::uint32_t code;     // FourCC: first letter most significant ('pbtn' = 0x7062746E)
    ClassCreator creator;   // null: no module provides the class
};

class ClassCreatorTable {
public:
    // RegisterAll: appends the program's 61 entries in their fixed order.
    static void RegisterAll();
    // PushBack, Insert: append one entry (Insert ignores the position and adds at the end,
    // as every caller appends).
    static void PushBack(std::uint32_t code, ClassCreator creator);
    static void Insert(std::size_t position, const ClassCreatorEntry& entry);
    // Provide: the creator of a code whose class lives above the toolkit (the welcome
    // panel, the sheets and dialogs of the program): registered entries with that code and
    // no creator get it now, and RegisterAll gives it to the entries it makes later.
    static void Provide(std::uint32_t code, ClassCreator creator);
    // Clear: empties the registry.
    static void Clear();
    // Find: the creator of the first entry with code, or null when there is none or it
    // has no creator.
    static ClassCreator Find(std::uint32_t code);
    // Entries: the registry in registration order.
    static const std::vector<ClassCreatorEntry>& Entries();
    // ReportMissing: tells on the standard error that a listed code has no creator (a code
    // the table does not list is left unsaid: a layout may hold codes of other programs).
    static void ReportMissing(std::uint32_t code);
    // CodeText: the four letters of a code ("pbtn").
    static std::string CodeText(std::uint32_t code);
};

#endif  // QVTOOLKIT_CLASSCREATORTABLE_H
