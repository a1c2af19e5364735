// Fuzz target: a draft or older recovery file is read safely, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/recovery.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = DecodeRecovery(bytes);
    if (!decoded) return 0;
    FuzzCheck(decoded->lines.GetCount() >= 1, "a recovered text has a line");
    // The older versions' files have no form or writer; a damaged draft is not whole.
    if (!decoded->form || !decoded->writer) return 0;
    const DraftHeader header{decoded->savedAt, decoded->path, *decoded->form, *decoded->writer};
    const std::string again = EncodeRecovery(decoded->lines, header);
    if (decoded->bWhole) {
        FuzzCheck(again == bytes, "a whole draft reads back as written");
    } else {
        // What a damaged draft gives back is whole: written again, it reads the same lines.
        const auto reread = DecodeRecovery(again);
        FuzzCheck(reread && reread->bWhole && reread->lines.GetCount() == decoded->lines.GetCount(),
                  "the whole part of a damaged draft reads back whole");
    }
    return 0;
}
