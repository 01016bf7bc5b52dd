// Damaged user files kept aside and told (see DamagedFiles.h).
#include "DamagedFiles.h"

#include <cstdio>
#include <fstream>

#include "UserFile.h"

namespace Facetra {

namespace {

// The text with its control bytes shown as '?': a reason may quote a damaged name.
std::string Shown(const std::string& text) {
    // The bytes are compared as unsigned, otherwise accented letters above 0x7F could count as
    // negative and turn into '?' as well.
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes) {
    // Tries path.damaged, then path.damaged.2 up to .999. An equal copy is reused, so meeting the
    // same damage again adds no file.
    for (int n = 1; n < 1000; ++n) {
        const std::string copy = path + (n == 1 ? ".damaged" : ".damaged." + std::to_string(n));
        std::string old;
        const UserFile::Status status = UserFile::Read(copy, bytes.size(), old, nullptr);
        if (status == UserFile::Status::Read && old == bytes) return copy;  // kept already
        if (status != UserFile::Status::Missing) continue;                 // another copy, or in the way
        // The first free name is the only one written; if that fails, the empty result says
        // nothing was kept.
        return WriteWholeFile(copy, bytes) ? copy : std::string();
    }
    return {};
}

std::string KeepAndTellDamaged(const std::string& path, const std::string& bytes, const std::string& why,
                               const std::string& meanwhile) {
    // An empty result means no copy exists, and the message then promises that the file is not
    // written over, which the caller has to honour.
    const std::string copy = KeepDamagedCopy(path, bytes);
    if (copy.empty())
        UserFile::Tell(path + " is damaged (" + Shown(why) +
                       ") and could not be kept aside: it is left as it is and not written over.");
    else
        UserFile::Tell(path + " is damaged (" + Shown(why) + "). It is kept as " + copy + "; " + meanwhile + ".");
    return copy;
}


bool WriteWholeFile(const std::string& path, const std::string& text) {
    // The text goes to a temporary file beside the target and is then renamed over it, so a failed
    // write leaves the old file whole.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors such as a full disk, and a failed open too, before the
        // rename; the block closes the stream first.
        if (!out.flush()) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}


}  // namespace Facetra
