// The files of the user's own objects: catalogues, exchange files, the address file.
//
// Catalogue: the records of one kind back to back, no header (UserObjectRecords.h).
// Exchange file (export and import): a u32 kind 2-6 (kind index + 2), then records of that
// kind back to back.
//
// Nothing is lost on a failed write: every file is written to a temporary file in the same
// folder, flushed to the disk and renamed over the old one; when any step fails the old file
// stays byte for byte and the temporary file is removed.
//
// Loading a catalogue keys every record by Facetra::GetUniqueID of its own name and rewrites
// its id field with it. A record that cannot be held (one that fails its checks,
// UserObjectChecks.h; a second record of the same name; a different name whose id is taken;
// a trailing partial record) makes the file "damaged": it is copied whole to
// "<file>.damaged" (".damaged.2", ".damaged.3"… when that name is taken), the user is told
// once naming the file (UserFile::Tell), its kind starts empty and the file is refused: it
// is not written over. A file that exists but cannot be read at all (no permission, not a
// regular file, too large) is refused and told too, and not copied.
#ifndef USEROBJECTS_USEROBJECTFILES_H
#define USEROBJECTS_USEROBJECTFILES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "UserObjectRecords.h"

namespace UOCatalog {

template <typename R>
using RecordMap = std::map<std::int32_t, R>;

// The five in-memory catalogues (id -> record, ascending signed id).
struct Catalogues {
    RecordMap<AsteroidRecord> asteroids;
    RecordMap<CometRecord> comets;
    RecordMap<CraftRecord> crafts;
    RecordMap<StarRecord> stars;
    RecordMap<DeepSkyRecord> deepSky;

    template <typename R>
    RecordMap<R>& Of();
    template <typename R>
    const RecordMap<R>& Of() const { return const_cast<Catalogues*>(this)->Of<R>(); }
    std::size_t Count(int kind) const;
};

// What loading one file found.
struct LoadReport {
    bool missing = false;       // no such file: the kind starts empty
    bool damaged = false;       // not every byte became a kept record
    bool refused = false;       // unreadable or damaged: its kind starts empty, never written over
    std::size_t kept = 0;       // records now in the map
    std::size_t setAside = 0;   // records not kept (same name twice, id taken)
    std::size_t trailingBytes = 0;
    std::string reason;         // first problem, as text for the user
    std::string damagedCopy;    // path of the copy kept of a damaged catalogue ("" none)
};

// ParseRecords: decodes whole records of kind R from bytes into map (records failing their
// checks are set aside; the first of a name wins; a different name under a taken id is set
// aside). Spacecraft epochs are normalised.
template <typename R>
LoadReport ParseRecords(const std::string& bytes, RecordMap<R>& map);

// ReadCatalogue: loads the catalogue file at path into map; a damaged file is copied, told
// and refused (nothing of it enters map).
template <typename R>
LoadReport ReadCatalogue(const std::string& path, RecordMap<R>& map);
// FormatCatalogue / WriteCatalogue: the records in ascending id order.
template <typename R>
std::string FormatCatalogue(const RecordMap<R>& map);
template <typename R>
bool WriteCatalogue(const std::string& path, const RecordMap<R>& map, std::string* error);

// Reads / writes all five catalogues of a user-data folder (paths kCatalogueFile under it;
// missing folders are made on writing). reports: one per kind. leaveAlone (kKindCount
// flags, when given): kinds whose file is not written (their file could not be read); one
// that holds records then makes the write fail with that reason.
void ReadAll(const std::string& workDir, Catalogues& out, LoadReport reports[kKindCount]);
bool WriteAll(const std::string& workDir, const Catalogues& in, std::string* error,
              const bool* leaveAlone = nullptr);
// The file path of a kind's catalogue under a folder ("\" turned into "/").
std::string CataloguePath(const std::string& workDir, int kind);

// WriteFileAtomically: writes bytes to a temporary file beside path, flushes and syncs it
// and renames it over path. false (with *error) when any step failed; path is then as it
// was. Missing folders of path are made first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);
// ReadWholeFile: false when the file is missing, is not a regular file, cannot be read or
// is over 64 MiB; error says which file and why.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error);

// ---- Exchange files ----

// ExchangeKind: the kind index the bytes of a file at path hold as an exchange file, or -1
// when they are not one: a ".ctl" file (any case) is an exchange file when its header is a
// kind 2-6; any other file when it begins with a kind 2-6 followed by at least one whole
// record of that kind and nothing else. -2: a ".ctl" file too short for a header or with a
// kind outside 2-6.
int ExchangeKind(const std::string& path, const std::string& bytes);
// ReadExchange: the records of an exchange file's bytes (kind from ExchangeKind) into the
// map of that kind in out; ids set from names, the first record of a name wins.
LoadReport ReadExchange(const std::string& bytes, int kind, Catalogues& out);
// FormatExchange / WriteExchange: header kind + 2, then the records of the ids given, in
// the order given (ids not in the map are skipped).
std::string FormatExchange(const Catalogues& in, int kind, const std::vector<std::int32_t>& ids);
bool WriteExchange(const std::string& path, const Catalogues& in, int kind, const std::vector<std::int32_t>& ids,
                   std::string* error);

// ---- Address file "Catalogs\UserObjects\UO_Address.ini" ----
// One entry a line: a kind code (its first four bytes), then the field number of the name
// and of the id in that kind's descriptor database, separated by blanks or tabs. Blank
// lines and lines starting with '!' or '#' are comments. A line lacking either number (or
// with one beyond an int's range) ends the reading (entries read so far stay); a repeated
// code keeps its first entry.
struct AddressEntry {
    int nameField = 0;
    int idField = 0;
};
std::map<std::uint32_t, AddressEntry> ParseAddressFile(const std::string& text);

// A kind code as text ("uAST").
std::string CodeText(std::uint32_t code);

}  // namespace UOCatalog

#endif  // USEROBJECTS_USEROBJECTFILES_H
