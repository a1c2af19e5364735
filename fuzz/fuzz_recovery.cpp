// Fuzz target: the recovery file a signal left behind is read safely, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/recovery.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = DecodeRecovery(bytes);
    if (!decoded) return 0;
    // A file that reads is a whole one: writing its text again gives the same bytes.
    FuzzCheck(decoded->lines.GetCount() >= 1, "a recovered text has a line");
    if (!decoded->form) return 0;  // the older version's file, which has no form
    const std::string again =
        EncodeRecovery(decoded->lines, decoded->path, *decoded->form, decoded->savedAt);
    FuzzCheck(again == bytes, "a recovery file reads back as written");
    return 0;
}
