#include "services/field_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vyne {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr long kLargestConstant = 0xFFFF;
constexpr long kConstantWrap = 0x10000;
constexpr long kSmallestNegativeConstant = 0x8000;

bool onlyBlanks(const Text& text, std::size_t from) {
    return text.find_first_not_of(kBlank, from) == Text::npos;
}

bool isDigitIn(char c, int base) {
    if (base == 16) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    }
    return c >= '0' && c < '0' + base;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

// &H, &O or & constants: 16 bits, read as a signed integer.
NumberField readConstant(const Text& digits, std::size_t at, bool negative) {
    int base = 8;
    if (at < digits.size() && (digits[at] == 'H' || digits[at] == 'h')) {
        base = 16;
        ++at;
    } else if (at < digits.size() && (digits[at] == 'O' || digits[at] == 'o')) {
        ++at;
    }
    if (at == digits.size()) {
        return FieldRefused{};
    }
    long value = 0;
    for (; at < digits.size(); ++at) {
        if (!isDigitIn(digits[at], base)) {
            return FieldRefused{};
        }
        value = value * base + digitValue(digits[at]);
        if (value > kLargestConstant) {
            return FieldOverflow{};
        }
    }
    if (value >= kSmallestNegativeConstant) {
        value -= kConstantWrap;
    }
    return static_cast<float>(negative ? -value : value);
}

}  // namespace

TextField readTextField(const Text& line) {
    const std::size_t start = line.find_first_not_of(kBlank);
    if (start == Text::npos) {
        return Text{};
    }
    if (line[start] == kQuote) {
        const std::size_t close = line.find(kQuote, start + 1);
        if (close == Text::npos) {
            return line.substr(start + 1);
        }
        if (!onlyBlanks(line, close + 1)) {
            return FieldRefused{};
        }
        return line.substr(start + 1, close - start - 1);
    }
    if (line.find(kComma, start) != Text::npos) {
        return FieldRefused{};
    }
    const std::size_t last = line.find_last_not_of(kBlank);
    return line.substr(start, last - start + 1);
}

NumberField readNumberField(const Text& line) {
    Text digits;
    for (const char c : line) {
        if (c != kBlank) {
            digits += c;
        }
    }
    if (digits.empty()) {
        return 0.0F;
    }

    std::size_t at = 0;
    bool negative = false;
    if (digits[at] == '+' || digits[at] == '-') {
        negative = digits[at] == '-';
        ++at;
    }
    if (at < digits.size() && digits[at] == '&') {
        return readConstant(digits, at + 1, negative);
    }

    Text normal = negative ? "-" : "";
    int mantissaDigits = 0;
    while (at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])) != 0) {
        normal += digits[at++];
        ++mantissaDigits;
    }
    if (at < digits.size() && digits[at] == '.') {
        normal += digits[at++];
        while (at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])) != 0) {
            normal += digits[at++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return FieldRefused{};
    }
    if (at < digits.size() && std::string_view("EeDd").find(digits[at]) != std::string_view::npos) {
        ++at;
        Text exponent = "E";
        if (at < digits.size() && (digits[at] == '+' || digits[at] == '-')) {
            exponent += digits[at++];
        }
        bool exponentDigits = false;
        while (at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])) != 0) {
            exponent += digits[at++];
            exponentDigits = true;
        }
        if (exponentDigits) {
            normal += exponent;
        }
    }
    // The type mark is accepted and changes nothing: the answer is single
    // precision whatever it says.
    if (at < digits.size() && std::string_view("%#!").find(digits[at]) != std::string_view::npos) {
        ++at;
    }
    if (at != digits.size()) {
        return FieldRefused{};
    }

    // Rounded once, straight to single precision: a value that rounds to
    // the largest single is still one.
    const float single = std::strtof(normal.c_str(), nullptr);
    if (std::isinf(single)) {
        return FieldOverflow{};
    }
    return single;
}

}  // namespace vyne
