// The wide and piecewise paths of decoding, encoding, line splitting and width sums against plain
// references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_buffer.h"
#include "base/codepage.h"
#include "base/string_list.h"
#include "platform/dc.h"
#include "textfile/text_format.h"

using namespace std::string_literals;

namespace {

// Holds the fast code for decoding, encoding, line splitting and width sums against plain
// references written here. In each part the same input goes through the reference and the code
// under test, and the inputs are chosen to put awkward bytes at the edges of pieces and blocks.
// The decoding reference still calls WideToMultiByte1251, but on the whole text at once. The
// random generators start from constant seeds, so a failing text comes back on the next run of the
// same build.
constexpr char16_t kAcute = 0x0301;
constexpr char16_t kBreve = 0x0306;
constexpr char16_t kDiaeresis = 0x0308;

// Both ends are included, so an index into an array is rolled from 0 to its size minus one.
int Roll(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

std::vector<std::string> LinesOf(const CStringList& list) {
    std::vector<std::string> lines;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        lines.emplace_back(CStringList::GetNext(pos));
    return lines;
}

// ---- Unicode-form files ----

std::string FileOf(const std::u16string& units, bool bMark) {
    // The mark is U+FEFF with its low byte first, the order the units follow too: U+0438 is
    // written as 38 04.
    std::string bytes = bMark ? "\xFF\xFE" : "";
    for (const char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// A decoded text together with whether some character had no place in the code page and came out
// as a question mark. Equality covers both, so a right text with a wrong flag still fails.
struct Decoded {
    std::string text;
    bool bDefaultUsed;
    bool operator==(const Decoded& other) const {
        return text == other.text && bDefaultUsed == other.bDefaultUsed;
    }
};

// GoogleTest finds this function by argument lookup and uses it to show a Decoded in its failure
// messages.
void PrintTo(const Decoded& d, std::ostream* os) {
    *os << ::testing::PrintToString(d.text) << (d.bDefaultUsed ? " with" : " without")
        << " default";
}

// The whole file at once, by the plain rule.
Decoded ReferenceDecode(std::string_view bytes) {
    // Under two bytes there is no whole unit, and the file is its own text: FF alone stays the
    // byte FF.
    if (bytes.size() < 2) return {std::string(bytes), false};
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // One mark at most is skipped. A second FF FE is read as a unit, which the code page lacks, so
    // it gives a question mark.
    const size_t first = b[0] == 0xFF && b[1] == 0xFE ? 2 : 0;
    std::u16string units;
    // The bound i + 1 leaves out an odd last byte: FF FE 41 has no units and gives an empty text.
    for (size_t i = first; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(b[i] | (b[i + 1] << 8));
    bool bDefaultUsed = false;
    // One call sees all the units, so no letter is parted from its mark here and no surrogate from
    // its other half. That is what the decoding in pieces is measured by.
    std::string text = WideToMultiByte1251(units.data(), units.size(), &bDefaultUsed);
    return {std::move(text), bDefaultUsed};
}

// Feeds the file in pieces of the given sizes (the last size repeats), each split further
// only where the decoder has less room.
Decoded DecodeInPieces(std::string_view bytes, const std::vector<size_t>& pieces,
                       size_t expectedBytes) {
    // The size is what the caller expects, not a limit: the long test passes 0 and still feeds the
    // whole file.
    UnicodeFileDecoder decoder(expectedBytes);
    // k stops at the last entry, so {777} feeds the file 777 bytes at a time. The last size must
    // not be zero while bytes remain, or the loop would never end; a zero before it just adds
    // nothing.
    for (size_t k = 0; !bytes.empty(); k = std::min(k + 1, pieces.size() - 1)) {
        size_t piece = std::min(pieces[k], bytes.size());
        while (piece > 0) {
            // Room can be smaller than the piece. Each round writes what fits to Space, commits
            // that count and asks for the room again, since Commit may have changed it.
            const size_t n = std::min(piece, decoder.Room());
            EXPECT_GT(n, 0u) << "no room left";
            // With no room piece would never shrink, so the function gives up after the failed
            // expectation instead of looping for good.
            if (n == 0) return {"", false};
            std::memcpy(decoder.Space(), bytes.data(), n);
            EXPECT_TRUE(decoder.Commit(n));
            bytes.remove_prefix(n);
            piece -= n;
        }
    }
    ByteBuffer text;
    bool bDefaultUsed = false;
    EXPECT_TRUE(decoder.Finish(text, &bDefaultUsed));
    return {std::string(text.data(), text.size()), bDefaultUsed};
}

Decoded DecodeWhole(std::string_view bytes) {
    Decoded d{"", false};
    // A flag that comes back as it went in proves nothing, so the file is then decoded again from
    // the other value. Where the decoder sets false, the first round starts and ends with false,
    // and the second starts with true, ends with false and stops the loop.
    for (const bool bStart : {false, true}) {  // the flag is set either way, never left
        d.bDefaultUsed = bStart;
        d.text = DecodeTextFile(bytes, true, &d.bDefaultUsed).value();
        if (d.bDefaultUsed != bStart) break;
    }
    return d;
}

// Every way of cutting the file in up to three pieces.
void ExpectSameForEveryTwoCuts(const std::string& bytes, const Decoded& expected) {
    EXPECT_EQ(DecodeWhole(bytes), expected);
    // One byte more than the file holds; DecodeInPieces clips it, so this is the uncut file, and
    // the size is not zero even for an empty one.
    EXPECT_EQ(DecodeInPieces(bytes, {bytes.size() + 1}, bytes.size()), expected);
    // With a at 0 or b equal to a, a piece is empty and the file is cut in fewer places. A file of
    // 24 bytes is decoded 25 * 26 / 2 = 325 times here, which suits short files only.
    for (size_t a = 0; a <= bytes.size(); ++a) {
        for (size_t b = a; b <= bytes.size(); ++b) {
            EXPECT_EQ(DecodeInPieces(bytes, {a, b - a, bytes.size()}, bytes.size()), expected)
                << "cut at " << a << " and " << b;
        }
    }
}

// Units of every kind the conversion treats apart, in runs long enough for eight at a time.
std::u16string RandomUnits(std::mt19937& rng, size_t n, bool bOnlyMapped) {
    // Characters the code page has: the ends of the two ranges plain draws from, and others
    // outside them.
    static const char16_t mapped[] = {0x0401, 0x0451, 0x2116, 0x0098, 0x0402, 0x20AC, 0x00A0,
                                      0x040F, 0x0490, 0x00BB, 0x0000, 0x007F, 0x0410, 0x044F};
    // Near the ranges the wide path takes, or the same low byte with another high byte.
    static const char16_t unmapped[] = {0x00E9, 0x4E2D, 0xFFFD, 0xFFFE, 0x0080, 0x00FF,
                                        0x0100, 0x0400, 0x0450, 0x1041, 0x8041, 0xFF41};
    // Each letter stands with a mark it composes with into one byte: U+0438 and the breve give E9.
    // Nothing is missing then, so these pairs may also appear in texts of mapped characters only.
    static const char16_t bases[][2] = {
        {0x0438, kBreve}, {0x0418, kBreve}, {0x0435, kDiaeresis}, {0x0415, kDiaeresis},
        {0x0443, kBreve}, {0x0423, kBreve}, {0x0456, kDiaeresis}, {0x0406, kDiaeresis},
        {0x0433, kAcute}, {0x0413, kAcute}, {0x043A, kAcute},     {0x041A, kAcute}};
    static const char16_t marks[] = {kAcute, kBreve, kDiaeresis};
    const auto pick = [&rng](const auto& array) {
        return array[static_cast<size_t>(Roll(rng, 0, static_cast<int>(std::size(array)) - 1))];
    };
    const auto plain = [&rng] {
        return static_cast<char16_t>(Roll(rng, 0, 1) ? Roll(rng, 0, 0x7F)
                                                     : Roll(rng, 0x0410, 0x044F));
    };
    std::u16string units;
    // One step can add up to 24 units, so the result may be as much as 23 units longer than n.
    while (units.size() < n) {
        const int kind = Roll(rng, 0, 99);
        if (kind < 45) {
            for (int k = Roll(rng, 1, 24); k > 0; --k)
                units += plain();
        } else if (kind < 60) {
            units += pick(mapped);
        } else if (kind < 72) {
            const auto& pair = pick(bases);
            units += pair[0];
            units += pair[1];
        } else if (bOnlyMapped) {
            // The kinds below can add units that come out as question marks, so a text of mapped
            // characters only takes a plain unit here and never reaches them.
            units += plain();
        } else if (kind < 80) {
            units += plain();  // a mark after any letter, mostly one it does not compose with
            units += pick(marks);
        } else if (kind < 83) {
            units += pick(marks);
        } else if (kind < 90) {
            units += pick(unmapped);
        } else if (kind < 95) {
            // A high and a low surrogate together are one character and must give one question
            // mark, not two.
            units += static_cast<char16_t>(Roll(rng, 0xD800, 0xDBFF));
            units += static_cast<char16_t>(Roll(rng, 0xDC00, 0xDFFF));
        } else {
            // A surrogate from either half by itself. Two such steps in a row can still form a
            // pair by chance.
            units += static_cast<char16_t>(Roll(rng, 0xD800, 0xDFFF));
        }
    }
    return units;
}

TEST(UnicodeFileDecoder, ShortFilesAndTheMark) {
    struct Case {
        const char* name;
        std::string bytes;
        Decoded decoded;
    };
    // The expected values are written out by hand. They fix the edges: files too short for a unit,
    // an odd byte at the end, and a mark that is skipped only in first place and only as FF FE.
    const Case cases[] = {
        {"empty", "", {"", false}},
        {"one byte is the text", "A", {"A", false}},
        {"FF alone is one byte of text", "\xFF", {"\xFF", false}},
        {"a zero byte alone", "\0"s, {"\0"s, false}},
        {"FF FE alone is no units", "\xFF\xFE", {"", false}},
        {"FF FE and an odd byte", "\xFF\xFE\x41", {"", false}},
        {"one unit without the mark", "A\0"s, {"A", false}},
        {"one unit and an odd byte", "A\0B"s, {"A", false}},
        {"a zero unit", "\0\0"s, {"\0"s, false}},
        {"FE FF is no mark: U+FFFE", "\xFE\xFF", {"?", true}},
        {"only the first mark is skipped", "\xFF\xFE\xFF\xFE", {"?", true}},
        {"FF then a unit's low byte", "\xFF\x04", {"?", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference has to give the hand-written value first, because the long random test has
        // nothing but the reference to go by.
        ASSERT_EQ(ReferenceDecode(c.bytes), c.decoded);
        EXPECT_EQ(DecodeWhole(c.bytes), c.decoded);
        // Every way of cutting up to four bytes: each bit of the mask is a cut.
        const size_t n = c.bytes.size();
        // n bytes have n - 1 places for a cut, so four bytes give 8 masks. Mask 5 has bits 0 and 2
        // set and cuts after the first and third bytes: the sizes pushed are 1, 2 and, with the
        // spare byte, 2. An empty file gets one round with no cut.
        for (unsigned mask = 0; mask < (n > 0 ? 1u << (n - 1) : 1u); ++mask) {
            std::vector<size_t> pieces;
            size_t last = 0;
            for (size_t i = 1; i < n; ++i) {
                if (mask & (1u << (i - 1))) {
                    pieces.push_back(i - last);
                    last = i;
                }
            }
            // One more than is left, which DecodeInPieces clips, so the last piece reaches the end
            // of the file.
            pieces.push_back(n - last + 1);
            EXPECT_EQ(DecodeInPieces(c.bytes, pieces, n), c.decoded) << "cuts " << mask;
        }
    }
}

TEST(UnicodeFileDecoder, MarksAndSurrogatePairsCutAnywhere) {
    struct Case {
        const char* name;
        std::string bytes;
        Decoded decoded;
    };
    // In the first case U+0438 with the breve gives E9, U+0415 with the diaeresis A8, U+043A with
    // the acute 9D and the surrogate pair one question mark, so eleven units become seven bytes
    // and the flag is set.
    const Case cases[] = {
        {"letters with marks and a pair",
         FileOf(
             {u'x', 0x0438, kBreve, 0x0415, kDiaeresis, u'y', 0x043A, kAcute, 0xD83D, 0xDE00, u'z'},
             true),
         {"x\xE9\xA8y\x9D?z", true}},
        {"marks alone compose: nothing is missing",
         FileOf({0x0438, kBreve, 0x043A, kAcute, 0x0415, kDiaeresis}, true),
         {"\xE9\x9D\xA8", false}},
        {"no file mark, a mark last and an odd byte",
         FileOf({0x0438, kBreve, u'a', 0x0415, kDiaeresis}, false) + "\x41",
         {"\xE9"
          "a\xA8",
          false}},
        {"a mark that composes with nothing",
         FileOf({u'a', kAcute, 0x0438, kAcute}, true),
         {"a?\xE8?", true}},
        {"a pair last", FileOf({u'a', 0xD83D, 0xDE00}, true), {"a?", true}},
        {"a lone high surrogate last, then an odd byte",
         FileOf({u'a', 0xD83D}, true) + "\x00"s,
         {"a?", true}},
        {"two pairs in a row", FileOf({0xD83D, 0xDE00, 0xD801, 0xDC10}, true), {"??", true}},
        {"a low surrogate before a high one", FileOf({0xDE00, 0xD83D, u'b'}, true), {"??b", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ReferenceDecode(c.bytes), c.decoded);
        // Some of these cuts part a letter from its mark, the halves of a surrogate pair, or the
        // two bytes of one unit. The decoder has to carry what is unfinished over to the next
        // piece.
        ExpectSameForEveryTwoCuts(c.bytes, c.decoded);
    }
}

TEST(UnicodeFileDecoder, LongRandomTextInPiecesOfEverySize) {
    std::mt19937 rng(1251);
    struct Text {
        const char* name;
        std::string bytes;
        // What the default flag must be for this text. The two texts differ in it, so a decoder
        // that gave a constant flag would fail on one of them.
        bool bMissing;
    };
    const Text texts[] = {
        {"every kind of unit, and an odd byte",
         FileOf(RandomUnits(rng, 30000, false), true) + "\xE0", true},
        {"only characters of the code page, no mark", FileOf(RandomUnits(rng, 30000, true), false),
         false},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const Decoded expected = ReferenceDecode(t.bytes);
        ASSERT_EQ(expected.bDefaultUsed, t.bMissing);  // neither flag value passes by chance
        EXPECT_EQ(DecodeWhole(t.bytes), expected);
        // An odd size ends every other piece in the middle of a unit. Sizes up to 20 also lie
        // below, at and above the 16 bytes that eight units take.
        for (size_t piece = 1; piece <= 20; ++piece)
            EXPECT_EQ(DecodeInPieces(t.bytes, {piece}, t.bytes.size()), expected) << piece;
        // One byte below 4096, one above 65536, and then the whole file in a single piece.
        for (const size_t piece : {size_t{4095}, size_t{65537}, t.bytes.size()})
            EXPECT_EQ(DecodeInPieces(t.bytes, {piece}, t.bytes.size()), expected) << piece;
        std::vector<size_t> pieces;
        // Sizes are added until their sum reaches the file's length, so the last one is not
        // repeated.
        for (size_t sum = 0; sum < t.bytes.size(); sum += pieces.back())
            pieces.push_back(static_cast<size_t>(Roll(rng, 1, 300)));
        EXPECT_EQ(DecodeInPieces(t.bytes, pieces, t.bytes.size()), expected) << "random pieces";
        // A file that grew after its size was taken.
        EXPECT_EQ(DecodeInPieces(t.bytes, {777}, 0), expected) << "no size expected";
    }
}

// ---- Encoding ----

std::string ReferenceEncode(const std::vector<std::string>& lines, bool bUnicode) {
    // The mark is written even without any lines: the Unicode form of an empty list is the two
    // bytes FF FE.
    std::string out = bUnicode ? "\xFF\xFE" : "";
    // In Unicode form each byte, CR and LF included, becomes its character with the low byte
    // first: E0 is U+0430 and goes out as 30 04.
    const auto put = [&](unsigned char byte) {
        if (!bUnicode) {
            out += static_cast<char>(byte);
            return;
        }
        const char16_t unit = Cp1251ToUnicode(byte);
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // A break stands before each line but the first and none follows the last. No lines and
        // one empty line therefore encode alike.
        if (i > 0) {
            put('\r');
            put('\n');
        }
        for (const char c : lines[i])
            put(static_cast<unsigned char>(c));
    }
    return out;
}

// Any byte; or none in 0x80-0xBF, what sixteen at a time takes; or such a run with one of them.
std::string RandomLine(std::mt19937& rng, size_t n) {
    const int kind = Roll(rng, 0, 2);
    // Maps 192 values onto the bytes outside 0x80-0xBF: those below 0x80 stay, the others move up
    // by 0x40, so 0x85 becomes 0xC5.
    const auto plainByte = [&rng] {
        const int b = Roll(rng, 0, 0xBF);
        return static_cast<char>(b < 0x80 ? b : b + 0x40);
    };
    std::string line;
    for (size_t i = 0; i < n; ++i)
        line += kind == 0 ? static_cast<char>(Roll(rng, 0, 255)) : plainByte();
    // Puts a single byte of that range at a random place, so that it has to be noticed wherever it
    // falls in a group of sixteen.
    if (kind == 2 && n > 0)
        line[static_cast<size_t>(Roll(rng, 0, static_cast<int>(n) - 1))] =
            static_cast<char>(Roll(rng, 0x80, 0xBF));
    return line;
}

// What put was given: the bytes joined in order, and each block's address and length. The
// addresses serve for comparison only; the content is read from bytes.
struct Encoded {
    bool bOk = true;
    std::string bytes;
    std::vector<std::pair<const char*, size_t>> blocks;
};

Encoded EncodeInBlocks(const CStringList& list, bool bUnicode) {
    Encoded e;
    e.bOk = EncodeTextFile(list, bUnicode, [&e](const char* bytes, size_t n) {
        e.bytes.append(bytes, n);
        e.blocks.emplace_back(bytes, n);
        return true;
    });
    return e;
}

TEST(EncodeTextFile, BothFormsMatchAByteByByteReference) {
    std::mt19937 rng(866);
    std::vector<std::string> lines;
    // Lines of 50 bytes on average make about 1.2 MB, more than one block, before the long line
    // comes.
    for (int i = 0; i < 24000; ++i)
        lines.push_back(RandomLine(rng, static_cast<size_t>(Roll(rng, 0, 100))));
    // Taken before the long line is added, so it is that line's index in the list.
    const size_t longAt = lines.size();
    lines.push_back(RandomLine(rng, 300001));
    for (int i = 0; i < 2000; ++i)
        lines.push_back(RandomLine(rng, static_cast<size_t>(Roll(rng, 0, 100))));
    lines.push_back(RandomLine(rng, 400000));  // the last line: no break follows it
    CStringList list;
    for (const auto& line : lines)
        list.AddTail(line);

    for (const bool bUnicode : {false, true}) {
        SCOPED_TRACE(bUnicode ? "Unicode" : "ASCII");
        const std::string expected = ReferenceEncode(lines, bUnicode);
        const Encoded e = EncodeInBlocks(list, bUnicode);
        EXPECT_TRUE(e.bOk);
        ASSERT_EQ(e.bytes.size(), expected.size());
        EXPECT_TRUE(e.bytes == expected);  // not printed: megabytes
        EXPECT_TRUE(EncodeTextFile(list, bUnicode) == expected);
        EXPECT_GE(e.blocks.size(), 2u);
        for (const auto& block : e.blocks) {
            EXPECT_GT(block.second, 0u);
            // The limit is 5 * 1048576 / 4 = 1310720 bytes, a quarter over a megabyte.
            EXPECT_LE(block.second, (size_t{5} << 20) / 4) << "blocks are about a megabyte";
        }
        // Only this form writes a line's bytes unconverted. Finding a block with the line's own
        // address and length shows that the line was passed on without a copy.
        if (!bUnicode) {
            // A long line goes to put as it lies in the list.
            const std::string_view longLine =
                CStringList::GetAt(list.FindIndex(static_cast<int>(longAt)));
            EXPECT_NE(std::find(e.blocks.begin(), e.blocks.end(),
                                std::make_pair(longLine.data(), longLine.size())),
                      e.blocks.end());
        }
    }
}

TEST(EncodeTextFile, FewLines) {
    // No lines, empty lines alone, bytes on both sides of the 0x80-0xBF range, and a line of 17
    // bytes, one more than a group of sixteen, with empty lines around it.
    const std::vector<std::vector<std::string>> cases = {
        {}, {""}, {"", ""}, {"a"}, {"\x80\xBF", "\xC0\xFF\x98"}, {"", "0123456789abcdef\xE0", ""}};
    for (const auto& lines : cases) {
        CStringList list;
        for (const auto& line : lines)
            list.AddTail(line);
        for (const bool bUnicode : {false, true}) {
            const std::string expected = ReferenceEncode(lines, bUnicode);
            const Encoded e = EncodeInBlocks(list, bUnicode);
            EXPECT_TRUE(e.bOk);
            EXPECT_EQ(e.bytes, expected) << lines.size() << " lines, Unicode " << bUnicode;
            EXPECT_EQ(EncodeTextFile(list, bUnicode), expected);
        }
    }
}

TEST(EncodeTextFile, PutReturningFalseStopsTheEncoding) {
    // Long lines between short ones: several blocks in either form.
    CStringList list;
    std::mt19937 rng(7);
    for (int i = 0; i < 5; ++i) {
        list.AddTail("short");
        list.AddTail(RandomLine(rng, 300001));
    }
    for (const bool bUnicode : {false, true}) {
        SCOPED_TRACE(bUnicode ? "Unicode" : "ASCII");
        // A first run that accepts every block gives their number. The encoding is then stopped at
        // each in turn; even a refusal of the last block, when nothing is left to write, must make
        // the result false.
        const size_t nBlocks = EncodeInBlocks(list, bUnicode).blocks.size();
        ASSERT_GE(nBlocks, 3u);
        for (size_t stopAt = 1; stopAt <= nBlocks; ++stopAt) {
            size_t calls = 0;
            // With stopAt 3 the first two calls return true and the third false, and no fourth may
            // follow.
            const bool bOk = EncodeTextFile(list, bUnicode,
                                            [&](const char*, size_t) { return ++calls < stopAt; });
            EXPECT_FALSE(bOk) << "stopped at block " << stopAt;
            EXPECT_EQ(calls, stopAt) << "put called again after it returned false";
        }
    }

    // Blocks are a megabyte: the first fills up just before, at or just after the first break.
    for (size_t n = 524283; n <= 524289; ++n) {
        CStringList two;
        two.AddTail(std::string(n, 'a'));
        two.AddTail("b");
        for (const bool bUnicode : {false, true}) {
            size_t calls = 0;
            EXPECT_FALSE(EncodeTextFile(two, bUnicode, [&calls](const char*, size_t) {
                ++calls;
                return false;
            }));
            // One call and no more: the refused block must not be followed by another for the
            // break, the second line or the end.
            EXPECT_EQ(calls, 1u) << n << " bytes, Unicode " << bUnicode;
        }
    }
}

// ---- Splitting ----

struct RefLine {
    std::string text;
    size_t start;   // where the line begins in the text
    bool bChanged;  // whether a Tab or a dropped byte made it differ from its bytes
};

std::vector<RefLine> ReferenceSplit(std::string_view text) {
    // Starting with one empty line makes an empty text one line and leaves an empty line after a
    // break at the end.
    std::vector<RefLine> lines{{"", 0, false}};
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Any two break bytes in a row are one break, CR CR and LF LF as well as CR LF and LF
            // CR. Three LFs are a pair and a single one: two breaks, so three lines.
            if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
            lines.push_back({"", i + 1, false});
        } else if (c == '\t') {
            // A Tab becomes four spaces at any column; it is not aligned to a tab stop.
            lines.back().text += "    ";
            lines.back().bChanged = true;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            lines.back().bChanged = true;
        } else {
            lines.back().text += c;
        }
    }
    return lines;
}

// Splits a copy of text, and checks the lines and that unchanged ones are slices of the buffer.
::testing::AssertionResult SplitsLikeTheReference(const std::string& text) {
    const std::vector<RefLine> expected = ReferenceSplit(text);
    ByteBuffer buffer(text.data(), text.size());
    // Taken before the buffer is moved away. The list must keep this same memory for the address
    // check below to hold.
    const char* const base = buffer.data();
    CStringList list;
    // A line already in the list must be gone after the splitting, or the count would be one too
    // high.
    list.AddTail("stale");
    SplitTextToLines(std::move(buffer), list);
    if (list.GetCount() != static_cast<int>(expected.size())) {
        return ::testing::AssertionFailure()
               << list.GetCount() << " lines, expected " << expected.size() << " in "
               << ::testing::PrintToString(text);
    }
    POSITION pos = list.GetHeadPosition();
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string_view line = CStringList::GetNext(pos);
        if (line != expected[i].text) {
            return ::testing::AssertionFailure()
                   << "line " << i << " is " << ::testing::PrintToString(std::string(line))
                   << ", expected " << ::testing::PrintToString(expected[i].text) << " in "
                   << ::testing::PrintToString(text);
        }
        // A changed line may be stored elsewhere, and an empty one has no bytes whose place could
        // matter. Any other line must begin at its own offset in the buffer.
        if (!expected[i].bChanged && !line.empty() && line.data() != base + expected[i].start) {
            return ::testing::AssertionFailure() << "line " << i << " is a copy, not a slice, in "
                                                 << ::testing::PrintToString(text);
        }
    }
    return ::testing::AssertionSuccess();
}

// Bytes at or above 0x20, the signed and unsigned edges among them.
std::string Plain(size_t n, size_t seed) {
    // The seed shifts the start in this cycle of nine bytes: three bytes with seed 8 are Z, 0x20
    // and a. As a signed char 0x80 is -128, which a signed comparison would take for a control
    // byte.
    static const unsigned char bytes[] = {0x20, 'a', 0x7F, 0x80, 0x9F, 0xA0, 0xE0, 0xFF, 'Z'};
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>(bytes[(i + seed) % std::size(bytes)]);
    return s;
}

TEST(SplitTextToLines, ControlBytesAtEveryOffsetFromASixteenByteBlock) {
    const std::string kinds[] = {"\r",   "\n",   "\t",   "\0"s,      "\x01",   "\x1F",      "\r\n",
                                 "\n\r", "\r\r", "\n\n", "\r\n\r\n", "\t\x01", "\x1F\t\x1B"};
    for (const auto& kind : kinds) {
        // Leads of 0 to 34 move the control bytes over every place of the first two blocks of
        // sixteen and into the third.
        for (size_t lead = 0; lead <= 34; ++lead) {
            EXPECT_TRUE(SplitsLikeTheReference(Plain(lead, lead) + kind + Plain(40, 1) + kind +
                                               Plain(lead % 7, 2)));
            // The text starts and ends with the control bytes here. With a lead of 0 the two
            // copies touch, so CR and CR become one break.
            EXPECT_TRUE(SplitsLikeTheReference(kind + Plain(lead, 3) + kind));
        }
    }
}

TEST(SplitTextToLines, RandomTextsWithLongLines) {
    std::mt19937 rng(1999);
    for (int t = 0; t < 300; ++t) {
        std::string text;
        for (int segments = Roll(rng, 0, 30); segments > 0; --segments) {
            text += Plain(static_cast<size_t>(Roll(rng, 0, 90)), static_cast<size_t>(t));
            for (int k = Roll(rng, 1, 3); k > 0; --k) {
                const int r = Roll(rng, 0, 9);
                // Six of ten draws are a CR or LF and the rest any byte below 0x20. Up to three in
                // a row make pairs of breaks, and breaks beside dropped bytes, common.
                text += static_cast<char>(r < 3 ? '\r' : r < 6 ? '\n' : Roll(rng, 0, 0x1F));
            }
        }
        ASSERT_TRUE(SplitsLikeTheReference(text)) << "text " << t;
    }
}

TEST(SplitTextToLines, LinesOutliveTheBufferAndMoveWithTheList) {
    const std::string text = Plain(100, 0) + "\r\n" + Plain(20, 1) + "\tx\n\n" + Plain(50, 2);
    std::vector<std::string> expected;
    for (const auto& line : ReferenceSplit(text))
        expected.push_back(line.text);

    // Filled first, so that the move assignment below also has to replace lines the list already
    // holds.
    CStringList target;
    SplitTextToLines("earlier\nlines"s, target);
    {
        // The scopes end one after another: buffer goes right after the splitting, then lines and
        // moved. At the last comparison only target can still be keeping the text's bytes alive.
        CStringList lines;
        {
            ByteBuffer buffer(text.data(), text.size());
            SplitTextToLines(std::move(buffer), lines);
        }
        CStringList moved(std::move(lines));
        EXPECT_EQ(LinesOf(moved), expected);
        target = std::move(moved);
    }
    EXPECT_EQ(LinesOf(target), expected);

    // The view's bytes are copied: overwriting them changes no line.
    std::string source = text;
    CStringList fromView;
    SplitTextToLines(std::string_view(source), fromView);
    // A line that still pointed into source would now read as X's.
    std::fill(source.begin(), source.end(), 'X');
    source.clear();
    source.shrink_to_fit();
    EXPECT_EQ(LinesOf(fromView), expected);
}

TEST(SplitTextToLines, LinesWithoutTabsAmongManyWithTabsKeepTheirBytes) {
    // 20 MB in parts, nearly every line with a Tab: the text's pages behind the widened lines are
    // given back while it is split, and the few plain lines among them must keep their bytes.
    std::string text;
    for (size_t i = 0; text.size() < (20u << 20); ++i) {
        const std::string body = Plain(30 + i % 50, i);
        // About 188000 lines of some 111 bytes each; only the five with i = 7, 40007, 80007,
        // 120007 and 160007 have a dropped byte in place of the Tab. A Tab makes its line three
        // bytes longer than its source, a dropped byte one shorter.
        text += i % 40000 == 7 ? body + "\x01" + body : body + "\t" + body;
        text += i % 3 == 0 ? "\r\n" : "\n";
    }
    std::vector<std::string> expected;
    for (auto& line : ReferenceSplit(text))
        expected.push_back(std::move(line.text));
    CStringList list;
    SplitTextToLines(std::string_view(text), list);
    ASSERT_EQ(LinesOf(list), expected);
}

TEST(SplitTextToLines, ABigTextSplitInPartsGivesTheLinesOfTheWhole) {
    // 24 MB: split by three threads, each part starting a line. Runs of breaks and control
    // bytes everywhere put some cuts right into them; the joined list must then edit as any.
    std::mt19937 rng(2024);
    std::string text;
    while (text.size() < (24u << 20)) {
        text += Plain(static_cast<size_t>(Roll(rng, 0, 90)), text.size());
        // Breaks are counted in pairs, so a cut inside a run can change the count: CR LF CR LF is
        // two breaks, but cut after the first CR it would read as CR, LF CR and LF, three. The
        // parts have to begin where the whole text begins a line.
        for (int k = Roll(rng, 1, 4); k > 0; --k) {
            const int r = Roll(rng, 0, 9);
            text += static_cast<char>(r < 4 ? '\r' : r < 8 ? '\n' : Roll(rng, 0, 0x1F));
        }
    }
    std::vector<std::string> expected;
    for (auto& line : ReferenceSplit(text))
        expected.push_back(std::move(line.text));
    CStringList list;
    SplitTextToLines(std::string_view(text), list);
    ASSERT_EQ(list.GetCount(), static_cast<int>(expected.size()));
    // Compared one by one so that a failure names its line instead of printing megabytes.
    std::vector<std::string> got = LinesOf(list);
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i;

    // Every 1000th line goes, a new one follows every 999th: nodes come from the joined blocks.
    std::vector<std::string> model;
    POSITION pos = list.GetHeadPosition();
    for (size_t i = 0; pos; ++i) {
        // Taken before the list changes: pos is no longer valid after RemoveAt, and a line
        // inserted after pos must not be visited, or i would run ahead of expected.
        const POSITION next = CStringList::Next(pos);
        if (i % 1000 == 0) {
            list.RemoveAt(pos);
        } else {
            model.push_back(expected[i]);
            if (i % 999 == 0) {
                list.InsertAfter(pos, "new " + std::to_string(i));
                model.push_back("new " + std::to_string(i));
            }
        }
        pos = next;
    }
    for (int k = 0; k < 3000; ++k) {
        list.AddTail("tail " + std::to_string(k));
        model.push_back("tail " + std::to_string(k));
    }
    EXPECT_TRUE(LinesOf(list) == model);
}

// ---- Widths ----

TEST(SumOfAdvances, EqualsThePlainSumForEveryLength) {
    std::mt19937 rng(42);
    for (int round = 0; round < 20; ++round) {
        AdvanceTable table{};
        for (int& advance : table)
            advance = Roll(rng, 0, 1000);
        // The largest offset and length need 3 + 40 = 43 bytes, so 44 cover every sum below.
        std::string bytes;
        for (int i = 0; i < 44; ++i)
            bytes += static_cast<char>(Roll(rng, 0, 255));
        // Four neighbouring starts vary the alignment, and lengths from 0 to 40 leave every
        // possible remainder after whole groups of 4, 8 or 16 bytes.
        for (size_t offset = 0; offset < 4; ++offset) {
            for (size_t n = 0; n <= 40; ++n) {
                int sum = 0;
                // The table is indexed through unsigned char, so byte 0xFF takes entry 255 and not
                // -1.
                for (size_t i = 0; i < n; ++i)
                    sum += table[static_cast<unsigned char>(bytes[offset + i])];
                EXPECT_EQ(SumOfAdvances(table, bytes.data() + offset, n), sum)
                    << "length " << n << " at " << offset;
            }
        }
    }
}

}  // namespace
