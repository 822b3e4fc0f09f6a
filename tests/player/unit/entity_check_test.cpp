// Which XML the player refuses for declaring entities: a DOCTYPE with
// <!ENTITY in its internal subset, and nothing else, whether the text
// comes in one piece or byte by byte, plain or compressed.

#include "entity_check.h"
#include "xml_prolog_scan.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using player::EntityRefusalOfFile;
using player::EntityRefusalOfText;
using player::XmlPrologScan;
using testing_support::TempDir;
using testing_support::WriteFile;

// Holds one table of prologs against three checks: the one for whole texts, the scanner fed byte
// by byte, and the page's JavaScript one run as a separate program. All must decide as the table
// says, so a case added there is tried on each of them. Further tests write compressed, damaged
// and very long files and ask EntityRefusalOfFile, which has to judge the inflated text.
const std::string kDtd = R"(<!DOCTYPE X3D PUBLIC "ISO//Web3D//DTD X3D 3.3//EN" "https://www.web3d.org/specifications/x3d-3.3.dtd")";

// Widens ASCII only: each character gets a null byte, in front for big-endian and behind for
// little-endian, so '<' becomes 00 3C or 3C 00. No byte order mark is added; a case that wants one
// puts it in front itself.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string text;
    for (const char c : ascii) {
        text += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return text;
}

// The text is a std::string built with its length, since the UTF-16 cases are full of nulls. The
// name labels failures and also goes into the lines compared in the page's test.
struct PrologCase {
    const char* name;
    std::string text;
    bool refused;
};

// An entity counts only where a declaration can stand in the subset, not inside a comment, an
// instruction or a quoted literal. In the case with "x>]><X3D>", a scan that ignored quotes would
// leave the subset at the quoted "]>" and miss the entity after it. Text that breaks off before an
// entity is declared is taken. The table is built from kDtd and must stay below it, because
// objects in one file are initialised in the order they are defined.
const PrologCase kPrologs[] = {
    {"no DOCTYPE", "<?xml version='1.0' encoding='UTF-8'?>\n<X3D><Scene/></X3D>", false},
    {"external DTD only", "<?xml version='1.0'?>\n" + kDtd + ">\n<X3D/>", false},
    {"internal subset without entities", kDtd + " [\n<!ELEMENT X3D ANY>\n<!ATTLIST X3D a CDATA 'b'>\n]>\n<X3D/>", false},
    {"internal subset with an entity", kDtd + " [\n  <!ENTITY lol \"lol\">\n]>\n<X3D>&lol;</X3D>", true},
    {"parameter entity", "<!DOCTYPE X3D [<!ENTITY % p \"<!ELEMENT X3D ANY>\"> %p;]><X3D/>", true},
    {"entity after a comment and an instruction",
     "<?xml version='1.0'?><!-- a --><?pi x?><!DOCTYPE X3D [<!-- b --><?pi ]>?><!ENTITY a 'b'>]><X3D/>", true},
    {"comment mentioning ENTITY before the DOCTYPE", "<!-- <!DOCTYPE X3D [<!ENTITY a 'b'>]> -->\n<X3D/>", false},
    {"comment mentioning ENTITY inside the subset", "<!DOCTYPE X3D [<!-- <!ENTITY a 'b'> -->]><X3D/>", false},
    {"comment mentioning ENTITY after the root", "<X3D><!-- <!ENTITY a 'b'> --></X3D>", false},
    {"ENTITY in quoted literals", "<!DOCTYPE X3D SYSTEM \"[<!ENTITY\" [<!ATTLIST X3D a CDATA '<!ENTITY'>]><X3D/>",
     false},
    {"a literal holding ]> does not end the subset",
     "<!DOCTYPE X3D [<!ATTLIST X3D a CDATA \"x>]><X3D>\"><!ENTITY a 'b'>]>", true},
    {"a literal holding > does not end its declaration", "<!DOCTYPE X3D [<!ATTLIST X3D a CDATA '> <!ENTITY'>]><X3D/>",
     false},
    {"-> does not end a comment", "<!DOCTYPE X3D [<!-- a -> <!ENTITY a 'b'> -->]><X3D/>", false},
    {"> does not end an instruction", "<!DOCTYPE X3D [<?pi > <!ENTITY a 'b'> ?>]><X3D/>", false},
    {"a DOCTYPE after the root element", "<X3D/><!DOCTYPE X3D [<!ENTITY a 'b'>]>", false},
    {"text before any markup", "#X3D V3.3 utf8\n<!DOCTYPE X3D [<!ENTITY a 'b'>]>", false},
    {"cut short in the subset", "<!DOCTYPE X3D [<!ELEMENT X3D ANY>", false},
    {"conditional section in the subset", "<!DOCTYPE X3D [<![INCLUDE[<!ENTITY a 'b'>]]>]>", true},
    {"byte order mark", "\xEF\xBB\xBF<!DOCTYPE X3D [<!ENTITY a 'b'>]><X3D/>", true},
    {"UTF-16 little-endian with its mark", "\xFF\xFE" + Utf16("<!DOCTYPE X3D [<!ENTITY a 'b'>]><X3D/>", false), true},
    {"UTF-16 big-endian without a mark", Utf16("<!DOCTYPE X3D [<!ENTITY a 'b'>]><X3D/>", true), true},
    {"UTF-16 without entities", Utf16(kDtd + "><X3D/>", true), false},
    {"empty", "", false},
};

TEST(EntityCheck, RefusesOnlyEntitiesDeclaredInTheDoctype) {
    for (const PrologCase& c : kPrologs) {
        const std::optional<std::string> refusal = EntityRefusalOfText(c.text);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.name;
        // The reason matters as well as the refusal: a prolog that is too long is refused with
        // another text.
        if (refusal) {
            EXPECT_EQ(*refusal, player::kEntitiesRefused) << c.name;
        }
    }
}

TEST(EntityCheck, TheSameWhenTheTextComesByteByByte) {
    for (const PrologCase& c : kPrologs) {
        XmlPrologScan scan;
        // Puts a boundary at every place a chunk could end, so "<!ENTITY", a byte order mark or a
        // two-byte character arrives split and the scan must carry its state between calls. For
        // the empty case Feed is not called at all.
        for (const char byte : c.text) scan.Feed(std::string_view(&byte, 1));
        EXPECT_EQ(scan.Finish() == XmlPrologScan::Outcome::DeclaresEntities, c.refused) << c.name;
    }
}

// The page checks the texts it parses with a check of its own, in
// JavaScript: it decides as this one does.
TEST(EntityCheck, ThePagesCheckOfTextsDecidesTheSame) {
    TempDir dir;
    std::vector<std::string> command{NODE_PROGRAM, PAGE_ENTITY_CHECK_RUNNER, PAGE_ENTITY_CHECK_JS};
    std::string expected;
    for (const PrologCase& c : kPrologs) {
        // The command grows by one argument per file, so its size gives each file a new name: 3,
        // 4, 5 and so on.
        const std::string file = dir / std::to_string(command.size());
        WriteFile(file, c.text);
        command.push_back(file);
        // Built in the order of the arguments, which is the order in which the runner's answers
        // are matched up below.
        expected += std::string(c.refused ? "refused" : "taken") + " " + c.name + "\n";
    }
    const testing_support::Finished run = testing_support::RunProgram(command);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string decided;
    std::size_t line = 0;
    // Adds the n-th case's name to the n-th answer, so a mismatch shows which prolog was judged
    // differently. This relies on one line per file, the last one closed by a break too: the
    // position after it is the output's size and ends the loop.
    for (std::size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1) {
        decided += run.out.substr(at, run.out.find('\n', at) - at) + " " + kPrologs[line++].name + "\n";
    }
    EXPECT_EQ(decided, expected);
}

// Mode "ab" adds another gzip member behind those already in the file. Empty text skips the write,
// but closing still leaves a complete member with nothing in it. A failed ASSERT leaves this
// helper only, not the test that called it.
void WriteGzip(const std::string& path, const std::string& text, const char* mode = "wb") {
    gzFile file = gzopen(path.c_str(), mode);
    ASSERT_NE(file, nullptr) << path;
    if (!text.empty()) {
        EXPECT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    }
    gzclose(file);
}

// Makes a zlib stream, which has no gzip header. compressBound gives the largest size the result
// can need; compress2 then sets size to the real length, and the string is cut to it.
std::string Deflated(const std::string& text) {
    uLongf size = compressBound(text.size());
    std::string packed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                        text.size(), Z_BEST_COMPRESSION),
              Z_OK);
    packed.resize(size);
    return packed;
}

// X_ITE inflates what inflates, whatever its name, and parses the rest as it is.
TEST(EntityCheck, CompressedFilesAreLookedAtInflated) {
    TempDir dir;
    const std::string bomb = "<!DOCTYPE X3D [<!ENTITY a 'b'>]><X3D>&a;</X3D>";
    const std::string plain = kDtd + "><X3D/>";
    WriteGzip(dir / "bomb.x3dz", bomb);
    WriteGzip(dir / "plain.x3d.gz", plain);
    WriteFile(dir / "bomb.zlib", Deflated(bomb));
    // Three members in one file: the DOCTYPE opens in the first, the second is empty and the
    // entity stands in the third. A reader that stopped after the first, or took the empty one for
    // the end of the file, would miss it.
    WriteGzip(dir / "members.x3d", "<?xml version='1.0'?>\n<!DOCTYPE X3D [");
    WriteGzip(dir / "members.x3d", "", "ab");
    WriteGzip(dir / "members.x3d", "<!ENTITY a 'b'>]><X3D/>", "ab");
    // Letters that do not compress, so half the file still holds the start.
    std::string letters;
    // The fixed seed gives the same letters on each run, beginning with 'a' as 1 >> 16 is 0. The
    // unsigned product wraps around, and the letter is taken from the higher bits because the low
    // ones of such a generator repeat quickly.
    for (unsigned seed = 1; letters.size() < 100000; seed = seed * 1103515245 + 12345) {
        letters += static_cast<char>('a' + (seed >> 16) % 26);
    }
    WriteGzip(dir / "whole.gz", bomb + "<!--" + letters + "-->");
    const std::string whole = testing_support::ReadFile(dir / "whole.gz");
    // The end of the stream is gone, but the DOCTYPE at its start still inflates, so what came out
    // before the cut has to be judged and not thrown away.
    WriteFile(dir / "cut.gz", whole.substr(0, whole.size() / 2));
    // Begins with gzip's two marker bytes but holds no gzip data, so it is read as it stands. The
    // DOCTYPE then follows other text, as in the case "text before any markup", and does not
    // count.
    WriteFile(dir / "not quite gzip.x3d", "\x1f\x8b garbage " + bomb);
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"bomb.x3dz", true},      {"plain.x3d.gz", false}, {"bomb.zlib", true},
        {"members.x3d", true},    {"cut.gz", true},        {"not quite gzip.x3d", false},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> refusal = EntityRefusalOfFile(dir.Path() / c.name);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.name << ": " << refusal.value_or("");
    }
}

TEST(EntityCheck, AFileWhosePrologRunsPastTheBoundIsRefusedForThat) {
    TempDir dir;
    const std::string path = dir / "long.x3d.gz";
    // Level 1 is the fastest, and a run of one letter packs small even so. The bound is on
    // inflated bytes, not on the file's size.
    gzFile file = gzopen(path.c_str(), "wb1");
    ASSERT_NE(file, nullptr);
    gzputs(file, "<!-- ");
    const std::string filler(1 << 20, 'x');
    // With <= the filler passes the bound even when that is a whole number of blocks: a bound of
    // 256 blocks gets 257.
    for (std::uint64_t written = 0; written <= player::kMaxPrologBytes; written += filler.size()) {
        ASSERT_EQ(gzwrite(file, filler.data(), static_cast<unsigned>(filler.size())), static_cast<int>(filler.size()));
    }
    gzputs(file, " --><!DOCTYPE X3D [<!ENTITY a 'b'>]><X3D/>");
    gzclose(file);
    const std::optional<std::string> refusal = EntityRefusalOfFile(std::filesystem::path(path));
    ASSERT_TRUE(refusal);
    // The comment is still open when the bound is reached, so the entity behind it is not what the
    // refusal may name. The size is spelled out here and has to follow a change of the bound.
    EXPECT_NE(refusal->find("more than 256 MB before its first element"), std::string::npos) << *refusal;
}

}  // namespace
