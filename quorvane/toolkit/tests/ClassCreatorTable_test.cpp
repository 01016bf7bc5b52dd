// ClassCreatorTable: the program's 61 codes in their order, lookups by the byte-reversed
// code, and records of codes without a class (their module not registered): a listed one is
// told by its code, an unknown one is left unsaid.
#include "LayoutBytes.h"
#include "ToolkitTest.h"

using Reanimation::FourCC;
using toolkit_test::ToolkitTest;

TEST(ClassCreatorTable, RegisterAllListsTheProgramsCodesInOrder) {
    // The table is shared by the whole test program, so entries left by other tests have to go
    // first or the positions below would shift.
    ClassCreatorTable::Clear();
    ClassCreatorTable::RegisterAll();
    const char* codes[] = {
        "br3d", "pbtn", "edtx", "frbn", "fchx", "sttx", "spin", "sipb", "sppb", "fldr", "tabc", "ftst", "frad",
        "diar", "drst", "drec", "drcn", "drev", "drpl", "drpd", "grbx", "imbx", "lsbx", "lsct", "prgr", "fpop",
        "mpsh", "gmag", "mpop", "sclv", "dsld", "segp", "mchx", "mrbn", "msht", "welc", "ctst", "sprt", "mmtx",
        "fvst", "find", "objp", "objs", "ptbx", "usob", "usoa", "usoc", "ussc", "usos", "usod", "usep", "usst",
        "uscc", "mvro", "npcz", "tpcz", "lpcz", "vpcz", "glob", "home", "sl2d"};
    const auto& entries = ClassCreatorTable::Entries();
    // Has to stop the test on a mismatch: the loop indexes codes by the table's size and would run
    // past the array if the table were longer.
    ASSERT_EQ(entries.size(), std::size(codes));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const char* c = codes[i];
        // The first letter goes into the highest byte: 'p', 'b', 't', 'n' are 0x70, 0x62, 0x74,
        // 0x6E and give 0x7062746E.
        const std::uint32_t want = (static_cast<std::uint32_t>(c[0]) << 24) | (static_cast<std::uint32_t>(c[1]) << 16) |
                                   (static_cast<std::uint32_t>(c[2]) << 8) | static_cast<std::uint32_t>(c[3]);
        EXPECT_EQ(entries[i].code, want) << "entry " << i + 1 << " is " << c;
    }
    EXPECT_EQ(entries[1].code, 0x7062746Eu) << "'pbtn' is entry 2";
    EXPECT_EQ(ClassCreatorTable::Find(FourCC("pbtn")), &QVGUI::Push::FromLayout);
    EXPECT_EQ(ClassCreatorTable::Find(FourCC("sttx")), &QVGUI::Static::FromLayout);
    EXPECT_EQ(ClassCreatorTable::Find(FourCC("ntbp")), nullptr) << "the letters reversed find nothing";
    // Being listed and having a creator are separate: this code is among the entries checked
    // above, yet the lookup yields null.
    EXPECT_EQ(ClassCreatorTable::Find(FourCC("usod")), nullptr) << "a listed code without a class in this build";
    ClassCreatorTable::Clear();
    EXPECT_TRUE(ClassCreatorTable::Entries().empty());
    EXPECT_EQ(ClassCreatorTable::Find(FourCC("pbtn")), nullptr);
}

TEST_F(ToolkitTest, UnknownAndUnbuiltCodesConsumeTheirRecordAndYieldNull) {
    // All four records lie in one stream and each call must consume exactly one. A call that
    // stopped short or read too far would make the later ones start in the middle of a record.
    LayoutBytes b;
    b.Record({"zzzz", "0", "1", "0", "0", "10", "10", "unknown", "1", "1"});
    // Four more fields follow the ten that the unknown record also has, so skipping has to reach
    // the record's real end, not a fixed count.
    b.Record({"usod", "0", "2", "0", "0", "10", "10", "unbuilt", "1", "1", "0", "0", "0", "x"});
    b.Record({"sttx", "0", "3", "0", "0", "10", "10", "label", "1", "1", "0", "0", "-1", "-1"});
    b.Record({"sttx", "0", "4", "0", "0", "10", "10", "not a frame", "1", "1", "0", "0", "-1", "-1"});
    std::FILE* s = b.Open();
    // Captured anew for each call, so that a message can be tied to the one code that caused it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(QVGUI::BasePanel::CreateControlFromStream(s, host), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a code the program does not list";
    testing::internal::CaptureStderr();
    EXPECT_EQ(QVGUI::BasePanel::CreateControlFromStream(s, host), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("layout code 'usod' has no class"), std::string::npos)
        << "a listed code whose module was not registered is named";
    CWnd* label = QVGUI::BasePanel::CreateControlFromStream(s, host);
    ASSERT_NE(label, nullptr) << "the record after two skipped ones is read normally";
    EXPECT_EQ(IdOf(label), 3);
    // The same code as the label just created, so the null comes from asking for a frame and not
    // from an unknown code.
    EXPECT_EQ(QVGUI::BasePanel::CreateFrameFromStream(s, host), nullptr) << "only \"br3d\" is a frame";
    EXPECT_EQ(QVGUI::BasePanel::ms_pendingFields, nullptr) << "no pending record is left behind";
    std::fclose(s);
    // The created control belongs to the caller.
    delete label;
}
