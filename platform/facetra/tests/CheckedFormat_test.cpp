// Checked formatting: table texts whose conversions do not match the arguments fall back
// to the built-in text; the names of object types.
#include <gtest/gtest.h>

#include "CheckedFormat.h"
#include "ObjectTypeName.h"

namespace {

// Checks that a format text taken from a table is used only when its conversions fit the arguments
// passed with it, and that object types get the right names. The first test covers the reduction
// of a format to one letter per argument. The second covers the formatter that compares such a
// signature with the caller's and otherwise falls back to the built-in text. The last looks up
// names by packed kind code and number.
struct SignatureCase {
    const char* format;
    bool valid;
    const char* signature;
};

TEST(FormatSignature, KindsOfConversions) {
    // Integer conversions and %c give i, floating ones f, %s s, while %% takes no argument and
    // adds nothing.
    const SignatureCase cases[] = {
        {"Sky Window %d", true, "i"},
        {" %02dh%02dm%05.2fs | %c%02d\xB0%02d'%05.2f\"", true, "iifiiif"},
        {"100%% %s", true, "s"},
        {"%-8.3e %+g %X", true, "ffi"},
        {"no conversion", true, ""},
        {"%*d", false, ""},
        {"%ld", false, ""},
        {"%n", false, ""},
        {"%p", false, ""},
        {"ends in %", false, ""},
        {"%5.", false, ""},
    };
    for (const SignatureCase& c : cases) {
        std::string sig;
        EXPECT_EQ(Facetra::FormatSignature(c.format, sig), c.valid) << c.format;
        // Rejected formats have no signature to compare; the empty text in their rows is only a
        // filler.
        if (c.valid) {
            EXPECT_EQ(sig, c.signature) << c.format;
        }
    }
    std::string sig;
    EXPECT_FALSE(Facetra::FormatSignature(nullptr, sig));
}

TEST(FormatChecked, UsesTheTableTextOnlyWhenItMatches) {
    char out[64];
    EXPECT_TRUE(Facetra::FormatChecked(out, sizeof out, "Fenster %d", "Sky Window %d", "i", 7));
    EXPECT_STREQ(out, "Fenster 7");
    // A damaged text asking for a text where an int comes must never be used.
    EXPECT_FALSE(Facetra::FormatChecked(out, sizeof out, "Window %s", "Sky Window %d", "i", 7));
    EXPECT_STREQ(out, "Sky Window 7");
    // The argument changes from call to call, so text left in the buffer by the call before cannot
    // pass.
    EXPECT_FALSE(Facetra::FormatChecked(out, sizeof out, "%d %d", "Sky Window %d", "i", 8));
    EXPECT_STREQ(out, "Sky Window 8");
    EXPECT_FALSE(Facetra::FormatChecked(out, sizeof out, nullptr, "Sky Window %d", "i", 9));
    EXPECT_STREQ(out, "Sky Window 9");
    // The buffer is always terminated.
    char small[5];
    // Five bytes hold four characters and the terminator.
    Facetra::FormatChecked(small, sizeof small, "%s", "%s", "s", "abcdefgh");
    EXPECT_STREQ(small, "abcd");
}

TEST(GetObjectTypeName, NamesByKindAndNumber) {
    struct Case {
        const char* kind;
        long number;
        const char* name;
    };
    // Kind 'plnt' appears twice because the number matters too: 10 is a star.
    const Case cases[] = {
        {"plnt", 4, "Planet"}, {"plnt", 10, "Star"},     {"moon", 301, "Satellite"}, {"astr", 1, "Asteroid"},
        {"uAST", 1, "Asteroid"}, {"comt", 5, "Comet"},    {"TLE_", 25544, "Spacecraft"}, {"gala", 31, "Galaxy"},
        {"xxxx", 1, ""},
    };
    for (const Case& c : cases) {
        // Packs the first letter highest, so "plnt" becomes 0x706C6E74.
        const long code = static_cast<long>((static_cast<unsigned long>(static_cast<unsigned char>(c.kind[0])) << 24) |
                                            (static_cast<unsigned long>(static_cast<unsigned char>(c.kind[1])) << 16) |
                                            (static_cast<unsigned long>(static_cast<unsigned char>(c.kind[2])) << 8) |
                                            static_cast<unsigned long>(static_cast<unsigned char>(c.kind[3])));
        EXPECT_STREQ(Facetra::GetObjectTypeName(code, c.number), c.name) << c.kind << " " << c.number;
    }
}

}  // namespace
