// Fuzz target: the two code page conversions, Windows-1251 to UTF-16 and back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "textfile/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input as Windows-1251 bytes: one unit each, and back to exactly the same bytes.
    const CString bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = Cp1251ToUtf16(bytes);
    FuzzCheck(units.size() == bytes.size(), "Cp1251ToUtf16 gives one unit per byte", [&] {
        return std::to_string(units.size()) + " units of " + std::to_string(bytes.size()) +
               " bytes";
    });
    bool bDefaultUsed = true;
    const CString back = Utf16ToCp1251(units, &bDefaultUsed);
    FuzzCheck(back == bytes, "Windows-1251 bytes round-trip through UTF-16 exactly", [&] {
        return "\"" + Printable(bytes) + "\" came back as \"" + Printable(back) + "\"";
    });
    FuzzCheck(!bDefaultUsed, "a round trip of Windows-1251 bytes needs no default character");

    // The input as UTF-16LE units (an odd last byte left out): never more bytes than units, and
    // without a default character the bytes convert back to units that convert to them again.
    std::u16string wide(size / 2, u'\0');
    for (size_t k = 0; k < wide.size(); ++k)
        wide[k] = static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    bool bUsed = false;
    const CString narrow = Utf16ToCp1251(wide, &bUsed);
    FuzzCheck(narrow.size() <= wide.size(), "Utf16ToCp1251 gives no more bytes than units", [&] {
        return std::to_string(narrow.size()) + " bytes of " + std::to_string(wide.size()) +
               " units";
    });
    bool bUsedAgain = true;
    const CString again = Utf16ToCp1251(Cp1251ToUtf16(narrow), &bUsedAgain);
    FuzzCheck(again == narrow, "converted bytes are stable through another round trip",
              [&] { return Printable(narrow); });
    FuzzCheck(!bUsedAgain, "converted bytes convert back without a default character");
    // Without the flag a result holds no "?" that the input did not bring itself.
    if (!bUsed) {
        size_t questionMarks = 0;
        for (const char16_t u : wide)
            questionMarks += u == u'?' ? 1 : 0;
        size_t got = 0;
        for (const char c : narrow)
            got += c == '?' ? 1 : 0;
        FuzzCheck(got == questionMarks, "no default character without the used-default flag",
                  [&] { return Printable(narrow); });
    }
    return 0;
}
