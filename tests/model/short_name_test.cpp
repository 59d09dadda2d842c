/*
 * Checks the rules that give host files 8.3 names: which host names pass as they are, how a name
 * is compared with typed fields and laid out in a listing, and which aliases the remaining names
 * get. Most rules are tables run through parameterised tests. assignShortNames takes the names of
 * a whole directory at once, because an alias depends on the others present; its results stand at
 * the same index as the names given, though numbers are dealt out in sorted order. The last test
 * feeds its results back through parseShortName.
 */
#include "model/short_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/short_name_alias.h"

namespace vyne::host {
namespace {

// ---- host names that are valid 8.3 names ----

struct ParseCase {
    std::string hostName;
    bool valid;
    ShortName name;
};

class ParseShortNameTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseShortNameTable, AcceptsOnlyValidDosNames) {
    const ParseCase& c = GetParam();
    ShortName name;
    EXPECT_EQ(parseShortName(c.hostName, name), c.valid) << c.hostName;
    // For a refused name only the return value is checked; what the parser leaves in name is not
    // pinned down.
    if (c.valid) {
        EXPECT_EQ(name, c.name) << c.hostName;
    }
}

ParseCase valid(std::string hostName, std::string base, std::string extension) {
    return {std::move(hostName), true, {std::move(base), std::move(extension)}};
}
ParseCase invalid(std::string hostName) { return {std::move(hostName), false, {}}; }

// The parts keep the host name's case, so fax1.dat gives fax1 and dat. The limits are eight and
// three characters: ABCDEFGH.IJK passes, ABCDEFGHI and A.BCDE do not. README without a dot has an
// empty extension, but a dot with nothing after it, as in A., is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseShortNameTable,
    ::testing::Values(valid("FAX1.DAT", "FAX1", "DAT"), valid("fax1.dat", "fax1", "dat"),
                      valid("README", "README", ""), valid("A", "A", ""), valid("A.B", "A", "B"),
                      valid("ABCDEFGH.IJK", "ABCDEFGH", "IJK"),
                      valid("$%&'()-@.^_`", "$%&'()-@", "^_`"), valid("{}~!#.X", "{}~!#", "X"),
                      valid("LONGFI~1.TXT", "LONGFI~1", "TXT"),
                      // Too long, too many dots, empty parts.
                      invalid("ABCDEFGHI"), invalid("ABCDEFGHI.TXT"), invalid("A.BCDE"),
                      invalid("A.B.C"), invalid("A."), invalid("A.."),
                      // Characters no DOS name holds.
                      invalid("A B"), invalid("A B.TXT"), invalid("FAX1.DA "), invalid("A+B"),
                      invalid("A,B"), invalid("A;B"), invalid("A=B"), invalid("A[B]"),
                      invalid("A\"B"), invalid("A*"), invalid("A?"), invalid("A|B"),
                      invalid("A<B>"), invalid("A\\B"), invalid("A\tB"), invalid("A\x7f"),
                      invalid("caf\xc3\xa9.txt"), invalid("\xe9t\xe9")));

struct TypedCase {
    ShortName name;
    std::string base;
    std::string extension;
    bool matches;
};

class MatchesTypedTable : public ::testing::TestWithParam<TypedCase> {};

// The typed fields come padded with blanks to eight and three characters and are compared position
// by position, each on its own. So FAX with 1DA does not match FAX1.DAT although the letters run
// on alike, a leading blank shifts the name out of place, and ? stands for itself, not for any
// character.
TEST_P(MatchesTypedTable, ComparesThePaddedPositionsWithoutRegardToCase) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(matchesTyped(c.name, c.base, c.extension), c.matches)
        << "'" << c.base << "' '" << c.extension << "'";
}

INSTANTIATE_TEST_SUITE_P(Names, MatchesTypedTable,
                         ::testing::Values(TypedCase{{"FAX1", "DAT"}, "FAX1    ", "DAT", true},
                                           TypedCase{{"FAX1", "DAT"}, "fax1    ", "dat", true},
                                           TypedCase{{"fax1", "dat"}, "FAX1    ", "DAT", true},
                                           TypedCase{{"LONGFI~1", "TXT"}, "longfi~1", "txt", true},
                                           TypedCase{{"README", ""}, "README  ", "   ", true},
                                           TypedCase{{"FAX1", "DAT"}, "FAX1    ", "DA ", false},
                                           TypedCase{{"FAX1", "DAT"}, "FAX     ", "1DA", false},
                                           TypedCase{{"FAX1", "DAT"}, "FAX1    ", "   ", false},
                                           TypedCase{{"README", ""}, "README  ", "TXT", false},
                                           TypedCase{{"FAX1", "DAT"}, "FAX?    ", "DAT", false},
                                           TypedCase{{"FAX1", "DAT"}, " FAX1   ", "DAT", false}));

// Eight for the base, one for the dot, three for the extension. Without an extension a blank takes
// the dot's place, so the width stays twelve.
TEST(ListingEntry, IsTwelveCharactersWithTheDotOnlyBeforeAnExtension) {
    EXPECT_EQ(listingEntry({"FAX1", "DAT"}), "FAX1    .DAT");
    EXPECT_EQ(listingEntry({"ABCDEFGH", "IJK"}), "ABCDEFGH.IJK");
    EXPECT_EQ(listingEntry({"A", "B"}), "A       .B  ");
    EXPECT_EQ(listingEntry({"README", ""}), "README      ");
    EXPECT_EQ(listingEntry({"notes", "txt"}), "notes   .txt");
}

// ---- aliases ----

struct AliasCase {
    std::string hostName;
    ShortName alias;
};

class AliasTable : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasTable, MakesTheAliasFromTheLegalCharactersOfTheName) {
    const AliasCase& c = GetParam();
    const std::vector<ShortName> names = assignShortNames({c.hostName});
    // An assertion that ends the test here, so that names[0] is not read from an empty result.
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names[0], c.alias) << c.hostName;
}

// Each name is alone in its directory, so the number is 1. archive.tar.gz splits at the last dot;
// the base loses its other dot, is put in capitals as ARCHIVETAR and cut to six characters to make
// room for ~1. The number is added even where the base would fit, as in A~1, and a base with no
// legal character left is the number alone.
INSTANTIATE_TEST_SUITE_P(
    Names, AliasTable,
    ::testing::Values(
        // Long parts.
        AliasCase{"longfilename.txt", {"LONGFI~1", "TXT"}},
        AliasCase{"ABCDEFGHI", {"ABCDEF~1", ""}}, AliasCase{"A.BCDE", {"A~1", "BCD"}},
        AliasCase{"picture.jpeg", {"PICTUR~1", "JPE"}},
        // More dots: the extension is the last one's.
        AliasCase{"a.b.c", {"AB~1", "C"}}, AliasCase{"archive.tar.gz", {"ARCHIV~1", "GZ"}},
        AliasCase{"name.", {"NAME~1", ""}},
        // Blanks and other characters no DOS name holds are left out.
        AliasCase{"my fax.dat", {"MYFAX~1", "DAT"}}, AliasCase{" lead.dat", {"LEAD~1", "DAT"}},
        AliasCase{"fax1.dat ", {"FAX1~1", "DAT"}}, AliasCase{"a+b=c.dat", {"ABC~1", "DAT"}},
        AliasCase{"tab\there.d t", {"TABHER~1", "DT"}},
        // Outside printable ASCII.
        AliasCase{"caf\xc3\xa9.dat", {"CAF~1", "DAT"}},
        AliasCase{"r\xc3\xa9sum\xc3\xa9", {"RSUM~1", ""}},
        AliasCase{"\xe6\x97\xa5\xe6\x9c\xac.txt", {"~1", "TXT"}},
        AliasCase{"del\x7f.dat", {"DEL~1", "DAT"}}));

// Gives names that differ only in case the same key. The cast's source is unsigned char because
// toupper is undefined for negative values other than EOF.
std::string folded(const ShortName& name) {
    std::string key = name.base + "." + name.extension;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

TEST(AssignShortNames, NumbersAliasesInSortedOrderWhateverTheOrderGiven) {
    const std::vector<std::string> given = {"longfilename2.txt", "fax1.dat", "longfilename1.txt",
                                            "longfilename3.txt"};
    const std::vector<ShortName> names = assignShortNames(given);

    const std::vector<ShortName> expected = {
        {"LONGFI~2", "TXT"}, {"fax1", "dat"}, {"LONGFI~1", "TXT"}, {"LONGFI~3", "TXT"}};
    EXPECT_EQ(names, expected);

    // next_permutation stops after the last order in sequence, so it must start from the sorted
    // one to go through all 24.
    std::vector<std::string> reordered = given;
    std::sort(reordered.begin(), reordered.end());
    do {
        const std::vector<ShortName> again = assignShortNames(reordered);
        for (std::size_t i = 0; i < reordered.size(); ++i) {
            // The place of this name in the first list, since the results follow the order of the
            // input.
            const auto at = std::find(given.begin(), given.end(), reordered[i]) - given.begin();
            EXPECT_EQ(again[i], names[static_cast<std::size_t>(at)]) << reordered[i];
        }
    } while (std::next_permutation(reordered.begin(), reordered.end()));
}

struct DirectoryCase {
    std::string name;
    std::vector<std::string> hostNames;
    std::vector<ShortName> shortNames;
};

class AliasesInOneDirectory : public ::testing::TestWithParam<DirectoryCase> {};

// Valid names hold their places before aliases are numbered, and a clash is judged on base and
// extension together, without regard to case.
TEST_P(AliasesInOneDirectory, NeverTakeANamePresentOrGivenAlready) {
    const DirectoryCase& c = GetParam();
    EXPECT_EQ(assignShortNames(c.hostNames), c.shortNames);
}

// In ValidNameTakenInOtherCase ~1 and ~2 are both held by valid names, so the long name gets ~3.
// Sorting goes by character code: FAX1.DAT comes before fax1.dat and keeps its name, and "long
// name two.txt" comes before "long name.txt" because a blank is lower than a dot, which makes them
// ~1 and ~2.
INSTANTIATE_TEST_SUITE_P(
    Collisions, AliasesInOneDirectory,
    ::testing::Values(
        // A valid name keeps its own even where an alias would sort first.
        DirectoryCase{"ValidNameTaken",
                      {"longfilename.txt", "LONGFI~1.TXT"},
                      {{"LONGFI~2", "TXT"}, {"LONGFI~1", "TXT"}}},
        DirectoryCase{"ValidNameTakenInOtherCase",
                      {"longfilename.txt", "longfi~1.txt", "LONGFI~2.txt"},
                      {{"LONGFI~3", "TXT"}, {"longfi~1", "txt"}, {"LONGFI~2", "txt"}}},
        // Of two valid names that differ only in case the second in sorted
        // order is given an alias, so each entry opens its own file.
        DirectoryCase{
            "SameNameInTwoCases", {"fax1.dat", "FAX1.DAT"}, {{"FAX1~1", "DAT"}, {"FAX1", "DAT"}}},
        DirectoryCase{"OtherExtensionIsNoCollision",
                      {"longfilename.txt", "longfilename.dat"},
                      {{"LONGFI~1", "TXT"}, {"LONGFI~1", "DAT"}}},
        DirectoryCase{"OtherPrefixesNumberOnTheirOwn",
                      {"beta long.txt", "alpha long.txt"},
                      {{"BETALO~1", "TXT"}, {"ALPHAL~1", "TXT"}}},
        // Three names with one prefix, numbered by their sorted order.
        DirectoryCase{"SamePrefixFromDifferentNames",
                      {"longname one.txt", "long name two.txt", "long name.txt"},
                      {{"LONGNA~3", "TXT"}, {"LONGNA~1", "TXT"}, {"LONGNA~2", "TXT"}}}),
    [](const ::testing::TestParamInfo<DirectoryCase>& info) { return info.param.name; });

TEST(AssignShortNames, ANumberOfTwoDigitsShortensThePrefixToKeepEightCharacters) {
    std::vector<std::string> hostNames;
    // Numbers of two digits throughout, so the sorted order is the order of the loop. The tenth
    // name needs ~10, three characters, which leaves five for the prefix: LONGF~10.
    for (int i = 10; i <= 21; ++i) {
        hostNames.push_back("longfilename" + std::to_string(i) + ".txt");
    }
    const std::vector<ShortName> names = assignShortNames(hostNames);
    ASSERT_EQ(names.size(), 12U);
    EXPECT_EQ(names[0], (ShortName{"LONGFI~1", "TXT"}));
    EXPECT_EQ(names[8], (ShortName{"LONGFI~9", "TXT"}));
    EXPECT_EQ(names[9], (ShortName{"LONGF~10", "TXT"}));
    EXPECT_EQ(names[11], (ShortName{"LONGF~12", "TXT"}));
}

// The first two patterns compete for aliases that start with FAXPIC and end in DAT. FAXPIC~0 to
// FAXPIC~9 are valid and keep their names; from FAXPIC~10 on the base has nine characters and
// needs an alias itself. That leaves 590 aliases, enough to push the numbers to three digits. The
// third pattern ends in OLD and does not clash with them.
TEST(AssignShortNames, ManyNamesOfOneDirectoryAreAllValidAndDistinct) {
    std::vector<std::string> hostNames;
    for (int i = 0; i < 300; ++i) {
        hostNames.push_back("fax picture " + std::to_string(i) + ".data");
        hostNames.push_back("FAXPIC~" + std::to_string(i) + ".DAT");
        hostNames.push_back("faxpic" + std::to_string(i) + ".dat.old");
    }
    const std::vector<ShortName> names = assignShortNames(hostNames);
    ASSERT_EQ(names.size(), hostNames.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ShortName reparsed;
        // The dot is added only before an extension, because parseShortName refuses a name that
        // ends in one.
        const std::string text =
            names[i].base + (names[i].extension.empty() ? "" : "." + names[i].extension);
        EXPECT_TRUE(parseShortName(text, reparsed)) << hostNames[i] << " as " << text;
        EXPECT_TRUE(seen.insert(folded(names[i])).second) << hostNames[i] << " as " << text;
    }
}

}  // namespace
}  // namespace vyne::host
