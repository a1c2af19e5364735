// Fuzz target: reading stored numbers, and the headless settings with arbitrary names and values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/headless/headless_platform.h"
#include "platform/profile.h"

namespace {

// The reading of a stored number: an optional sign and decimal digits, nothing else;
// a value beyond 64 bits is not a number, a smaller one keeps its low 32 bits.
bool ExpectedNumber(const std::string& text, int* pValue) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
    }
    const bool negative = text[0] == '-';
    unsigned long long magnitude = 0;
    for (size_t k = i; k < text.size(); ++k) {
        const unsigned digit = static_cast<unsigned>(text[k] - '0');
        const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    const unsigned long long bits = negative ? 0ull - magnitude : magnitude;
    *pValue = static_cast<int>(static_cast<unsigned>(bits & 0xFFFFFFFFu));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int nDefault = input.ConsumeIntegral<int>();
    const int nNumber = input.ConsumeIntegral<int>();
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(256);
    const std::string other = input.ConsumeRemainingBytesAsString();

    // A number written as text reads back; any other text follows that reading.
    FuzzCheck(ParseProfileInt(std::to_string(nNumber), nDefault) == nNumber,
              "a number written as text reads back", [&] { return std::to_string(nNumber); });
    int expected = nDefault;
    const bool bNumber = ExpectedNumber(value, &expected);
    const int parsed = ParseProfileInt(value, nDefault);
    FuzzCheck(
        parsed == (bNumber ? expected : nDefault),
        "a stored text reads as a number only when it is a sign and digits", [&] {
            return "\"" + Printable(value) + "\" read as " + std::to_string(parsed) +
                   ", expected " +
                   (bNumber ? std::to_string(expected) : "the default " + std::to_string(nDefault));
        });

    HeadlessProfile profile;
    // Reads of what is not there give the defaults.
    FuzzCheck(profile.GetProfileInt(section, key, nDefault) == nDefault,
              "a missing number reads as the default");
    FuzzCheck(profile.GetProfileString(section, key, other) == other,
              "a missing text reads as the default");
    FuzzCheck(profile.Section(section) == nullptr, "reading makes no section");

    profile.WriteProfileString(section, key, value);
    FuzzCheck(profile.GetProfileString(section, key, other) == value, "a text written reads back");
    FuzzCheck(profile.GetProfileInt(section, key, nDefault) == parsed,
              "a stored text reads as ParseProfileInt reads it");

    profile.WriteProfileInt(section, key, nNumber);
    FuzzCheck(profile.GetProfileInt(section, key, nDefault) == nNumber,
              "a number written reads back", [&] { return std::to_string(nNumber); });
    FuzzCheck(profile.GetProfileString(section, key, other) == std::to_string(nNumber),
              "a number is stored as its decimal text");

    // Another key of the same section leaves the first alone.
    if (other != key) {
        profile.WriteProfileString(section, other, value);
        FuzzCheck(profile.GetProfileInt(section, key, nDefault) == nNumber,
                  "writing another key keeps the number");
        FuzzCheck(profile.GetProfileString(section, other, "") == value,
                  "the other key reads back");
    }
    const auto* values = profile.Section(section);
    FuzzCheck(values != nullptr && values->count(key) == 1, "the section holds the key");
    return 0;
}
