#include "services/field_rules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>
#include <variant>

namespace vyne {
namespace {

// ---- Text answers ----

struct TextRow {
    const char* line;
    const char* answer;  // nullptr: refused
};

void PrintTo(const TextRow& row, std::ostream* out) { *out << "line [" << row.line << "]"; }

class TextFieldTable : public ::testing::TestWithParam<TextRow> {};

TEST_P(TextFieldTable, ReadsTheLineAsATextAnswer) {
    const TextRow& row = GetParam();
    const TextField field = readTextField(row.line);
    if (row.answer == nullptr) {
        EXPECT_TRUE(std::holds_alternative<FieldRefused>(field)) << "line [" << row.line << "]";
    } else {
        ASSERT_TRUE(std::holds_alternative<Text>(field)) << "line [" << row.line << "]";
        EXPECT_EQ(std::get<Text>(field), row.answer) << "line [" << row.line << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, TextFieldTable,
                         ::testing::Values(
                             // An empty line gives the empty text.
                             TextRow{"", ""}, TextRow{"   ", ""},
                             // Leading blanks are skipped, trailing blanks removed, case kept.
                             TextRow{"FAX1.DAT", "FAX1.DAT"}, TextRow{"fax1.dat", "fax1.dat"},
                             TextRow{"   fax1.dat", "fax1.dat"}, TextRow{"fax1.dat   ", "fax1.dat"},
                             TextRow{"  Fax1.Dat  ", "Fax1.Dat"}, TextRow{"a  b", "a  b"},
                             TextRow{"y", "y"}, TextRow{"A:", "A:"},
                             // A double quote inside the text is an ordinary character.
                             TextRow{"a\"b", "a\"b"}, TextRow{"ab\"", "ab\""},
                             // Quoted: up to the next quote, commas and blanks allowed inside.
                             TextRow{"\"a,b\"", "a,b"}, TextRow{"  \"x\"  ", "x"},
                             TextRow{"\"\"", ""}, TextRow{"\"  a  \"", "  a  "},
                             TextRow{"\"a\"\"", nullptr},
                             // No closing quote: up to the end of the line.
                             TextRow{"\"a,b", "a,b"}, TextRow{"\"ab  ", "ab  "}, TextRow{"\"", ""},
                             // Only blanks may follow the field.
                             TextRow{"a,b", nullptr}, TextRow{"a,", nullptr},
                             TextRow{",a", nullptr}, TextRow{",", nullptr},
                             TextRow{"  a , b", nullptr}, TextRow{"\"x\"y", nullptr},
                             TextRow{"\"x\" ,", nullptr}, TextRow{"\"x\" y", nullptr}));

// ---- Numeric answers ----

enum class Outcome { Number, Refused, Overflow };

struct NumberRow {
    const char* line;
    Outcome outcome;
    float value = 0.0F;
};

NumberRow number(const char* line, float value) { return {line, Outcome::Number, value}; }
NumberRow refused(const char* line) { return {line, Outcome::Refused}; }
NumberRow overflow(const char* line) { return {line, Outcome::Overflow}; }

void PrintTo(const NumberRow& row, std::ostream* out) { *out << "line [" << row.line << "]"; }

class NumberFieldTable : public ::testing::TestWithParam<NumberRow> {};

TEST_P(NumberFieldTable, ReadsTheLineAsANumber) {
    const NumberRow& row = GetParam();
    const NumberField field = readNumberField(row.line);
    switch (row.outcome) {
        case Outcome::Number:
            ASSERT_TRUE(std::holds_alternative<float>(field)) << "line [" << row.line << "]";
            EXPECT_FLOAT_EQ(std::get<float>(field), row.value) << "line [" << row.line << "]";
            break;
        case Outcome::Refused:
            EXPECT_TRUE(std::holds_alternative<FieldRefused>(field)) << "line [" << row.line << "]";
            break;
        case Outcome::Overflow:
            EXPECT_TRUE(std::holds_alternative<FieldOverflow>(field))
                << "line [" << row.line << "]";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NumberFieldTable,
    ::testing::Values(
        // An empty line gives 0.
        number("", 0), number("    ", 0),
        // Sign, digits, decimal point.
        number("3", 3), number(" 3 ", 3), number("+3", 3), number("-3", -3), number("0", 0),
        number("2.5", 2.5F), number(".5", 0.5F), number("5.", 5), number("-0.25", -0.25F),
        number("007", 7), number("123456", 123456),
        // Exponents with E or D in either case.
        number("1E3", 1000), number("1e3", 1000), number("1D3", 1000), number("1d3", 1000),
        number("2.5E+1", 25), number("1d-2", 0.01F), number("-1.5e2", -150),
        // Type marks at the end.
        number("3%", 3), number("3#", 3), number("3!", 3), number("2.5!", 2.5F),
        number("2.5#", 2.5F), number("2.5%", 2.5F), number("40000%", 40000),
        // Blanks between the digits are skipped.
        number("1 2", 12), number(" 1 2 . 5 ", 12.5F), number("- 3", -3), number("1 E 2", 100),
        // Hexadecimal and octal constants.
        number("&H1F", 31), number("&h1f", 31), number("&HFF", 255), number("&O17", 15),
        number("&o17", 15), number("&17", 15), number("&H7FFF", 32767),
        // Anything else refuses the answer.
        refused("abc"), refused("x3"), refused("3x"), refused("3 x"), refused("3,4"), refused("3,"),
        refused(","), refused("+"), refused("-"), refused("."), refused("3%%"), refused("3%4"),
        refused("&H1G"), refused("&8"), refused("&O9"), refused("1..2"), refused("1E3E3"),
        refused("\"3\""), refused("3-"), refused("++3"),
        // Too large for a single-precision number.
        overflow("1E40"), overflow("-1E40"), overflow("1D39"), overflow("4E38"),
        overflow("99999999999999999999999999999999999999999"), overflow("1E400")));

TEST(NumberField, TheLargestSinglePrecisionNumbersAreNoOverflow) {
    const NumberField field = readNumberField("3.4E38");
    ASSERT_TRUE(std::holds_alternative<float>(field));
    EXPECT_FLOAT_EQ(std::get<float>(field), 3.4E38F);
    EXPECT_TRUE(std::holds_alternative<float>(readNumberField("-3.4E38")));
    // Above the largest single, but rounding to it.
    const NumberField rounded = readNumberField("3.4028235E38");
    ASSERT_TRUE(std::holds_alternative<float>(rounded));
    EXPECT_EQ(std::get<float>(rounded), FLT_MAX);
}

TEST(NumberField, TheResultIsSinglePrecision) {
    const NumberField field = readNumberField("0.1");
    ASSERT_TRUE(std::holds_alternative<float>(field));
    EXPECT_EQ(std::get<float>(field), 0.1F);
    // Just above halfway between 1 and the next single: rounded once, it is
    // that next single (through a double it would round back to 1).
    const NumberField halfway = readNumberField("1.0000000596046447753906251");
    ASSERT_TRUE(std::holds_alternative<float>(halfway));
    EXPECT_EQ(std::get<float>(halfway), std::nextafter(1.0F, 2.0F));
}

}  // namespace
}  // namespace vyne
