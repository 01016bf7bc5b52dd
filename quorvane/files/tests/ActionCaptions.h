// The captions of the action kinds as the program's string table gives them, handed to the
// file formats through their string loader in the tests of the find files.
#ifndef QVPANELFILES_TESTS_ACTIONCAPTIONS_H
#define QVPANELFILES_TESTS_ACTIONCAPTIONS_H

#include <map>
#include <string>

namespace action_captions {

inline bool Captions(unsigned id, std::string& text) {
    static const std::map<unsigned, std::string> table = {
        {140, "Stay on surface %s"}, {141, "Center on %s"},       {142, "Lock on %s"},
        {143, "Information on %s"},  {144, "Add %s to Favorites"}, {146, "Dictionary entry on %s"},
        {147, "Show photo on %s"},   {360, "Follow surface %s"},   {361, "Follow center %s"},
        {362, "Delete %s from Favorites"}};
    const auto it = table.find(id);
    if (it == table.end()) return false;
    text = it->second;
    return true;
}

}  // namespace action_captions

#endif  // QVPANELFILES_TESTS_ACTIONCAPTIONS_H
