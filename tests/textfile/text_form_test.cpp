// UTF-8 files read into Windows-1251 and written back, line splitting for them, and the forms.
#include "textfile/text_form.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/codepage.h"
#include "base/string_list.h"

using namespace std::string_literals;

namespace {

// Copies the list from head to tail. GetNext hands out the string at pos and moves pos on, null
// after the last one, so an empty list gives an empty vector.
std::vector<std::string> LinesOf(const CStringList& list) {
    std::vector<std::string> lines;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        lines.emplace_back(CStringList::GetNext(pos));
    return lines;
}

// Both ends are included, so a caller that picks an array element passes size - 1 as hi. The tests
// seed their generators with constants, which makes a failing run repeatable.
int Roll(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Writes three bytes at most, so ch must be below 0x10000; the callers pass Cyrillic letters and
// characters of the code page. U+0416 gives 0xC0 | 0x10 = D0, then 0x80 | 0x16 = 96.
std::string Utf8Of(char32_t ch) {
    std::string s;
    if (ch < 0x80) {
        s += static_cast<char>(ch);
    } else if (ch < 0x800) {
        s += static_cast<char>(0xC0 | ch >> 6);
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | ch >> 12);
        s += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return s;
}

// What a reading gives, in a form a test can compare and print.
struct Reading {
    // The defaults make an empty Reading{} mean "not UTF-8"; kNotUtf8 and each early return of
    // ReferenceRead depend on that.
    Utf8Reading result = Utf8Reading::NotUtf8;
    std::string text;
    bool bDefaultUsed = false;
    bool bMark = false;
    LineBreak lineBreak = LineBreak::Lf;
    // Text, flags and break count only when both were read; for the other results there is nothing
    // to compare.
    bool operator==(const Reading& o) const {
        if (result != o.result) return false;
        return result != Utf8Reading::Read || (text == o.text && bDefaultUsed == o.bDefaultUsed &&
                                               bMark == o.bMark && lineBreak == o.lineBreak);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Reading. From 200 bytes on only the length is printed, or a failure on a big text would flood
// the log.
void PrintTo(const Reading& r, std::ostream* os) {
    if (r.result != Utf8Reading::Read) {
        *os << (r.result == Utf8Reading::NotUtf8 ? "NotUtf8" : "NoMemory");
        return;
    }
    *os << (r.text.size() < 200 ? ::testing::PrintToString(r.text)
                                : std::to_string(r.text.size()) + " bytes")
        << (r.bDefaultUsed ? " with" : " without") << " default, " << (r.bMark ? "mark" : "no mark")
        << ", " << (r.lineBreak == LineBreak::Lf ? "LF" : "CR LF");
}

Reading Read(std::string_view bytes) {
    Utf8FileText out;
    Reading r;
    // The output is copied only after a successful reading, so for the other results the fields
    // keep their defaults. Pointer and length are used for the text because it may hold zero
    // bytes.
    r.result = ReadUtf8File(bytes, out);
    if (r.result == Utf8Reading::Read) {
        r.text.assign(out.text.data(), out.text.size());
        r.bDefaultUsed = out.bDefaultUsed;
        r.bMark = out.bMark;
        r.lineBreak = out.lineBreak;
    }
    return r;
}

// The rule worked out another way: the bytes as UTF-16 units, a byte that starts no well-formed
// sequence as U+FFFD, then the Unicode form's own conversion.
Reading ReferenceRead(std::string_view bytes) {
    // Unsigned, since the comparisons with 0x80 and above would fail for a char that is signed.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool bMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (!bMark && bytes.substr(0, 2) == "\xFF\xFE") return {};
    std::u16string units;
    bool bMultiByte = false;
    for (size_t i = bMark ? 3 : 0; i < bytes.size();) {
        const unsigned c = b[i];
        // The length the lead byte announces. It is 0 for a continuation byte (80 to BF) and for
        // F8 to FF; C0, C1 and F5 to F7 pass here and are turned down by the value they give.
        const size_t n = c < 0x80                ? 1
                         : c >= 0xC0 && c < 0xE0 ? 2
                         : c >= 0xE0 && c < 0xF0 ? 3
                         : c >= 0xF0 && c < 0xF8 ? 4
                                                 : 0;
        // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t ch = n == 1 ? c : c & (0x7F >> n);
        // A sequence cut off by the end of the bytes fails here, before the loop could read past
        // them.
        bool ok = n > 0 && i + n <= bytes.size();
        for (size_t k = 1; ok && k < n; ++k) {
            ok = (b[i + k] & 0xC0) == 0x80;
            ch = ch << 6 | (b[i + k] & 0x3F);
        }
        // The least character that needs each length, indexed by n. E0 80 80 decodes to 0, which
        // is below 0x800, so it is overlong and refused, as are surrogates and values past
        // U+10FFFF.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && ch >= kLeast[n] && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
        if (!ok) {
            // Without the mark one bad byte settles the whole answer. With it only this byte is
            // replaced and the next one is tried as a start, so C0 80 becomes two replacements and
            // E0 80 80 three.
            if (!bMark) return {};
            units += u'\xFFFD';
            ++i;
            continue;
        }
        bMultiByte = bMultiByte || n > 1;
        // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and
        // lower ten DE00.
        if (ch >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(ch);
        }
        i += n;
    }
    // Bytes that are all ASCII read the same either way, so without the mark nothing shows them to
    // be UTF-8. Empty input ends here too.
    if (!bMark && !bMultiByte) return {};
    Reading r;
    r.result = Utf8Reading::Read;
    // This conversion also joins a letter with the mark after it and puts ? for what the code page
    // lacks, so the text can be shorter than the units. It sets bDefaultUsed in the second case.
    r.text = WideToMultiByte1251(units.data(), units.size(), &r.bDefaultUsed);
    r.bMark = bMark;
    // The first break alone decides. A CR counts as CR LF even when no LF follows it, and a text
    // without breaks is taken as LF.
    const size_t firstBreak = r.text.find_first_of("\r\n");
    r.lineBreak = firstBreak == std::string::npos || r.text[firstBreak] == '\n' ? LineBreak::Lf
                                                                                : LineBreak::CrLf;
    return r;
}

// Builds the expected value of a successful reading; the arguments left out stand for a text with
// nothing missing, LF or no break, and no mark.
Reading Got(std::string text, bool bDefaultUsed = false, LineBreak lineBreak = LineBreak::Lf,
            bool bMark = false) {
    Reading r;
    r.result = Utf8Reading::Read;
    r.text = std::move(text);
    r.bDefaultUsed = bDefaultUsed;
    r.bMark = bMark;
    r.lineBreak = lineBreak;
    return r;
}

Reading GotWithMark(std::string text, bool bDefaultUsed = false,
                    LineBreak lineBreak = LineBreak::Lf) {
    return Got(std::move(text), bDefaultUsed, lineBreak, true);
}

const Reading kNotUtf8{};
const std::string kMark = "\xEF\xBB\xBF";

// One row of the table: the input, and the reading that both ReferenceRead and ReadUtf8File have
// to give for it.
struct ReadCase {
    const char* name;
    std::string bytes;
    Reading expected;
};

}  // namespace

TEST(ReadUtf8File, WhatIsReadAndWhatBecomesOfIt) {
    // Literals are split after an escape such as \x80 when a letter like b follows, because a hex
    // escape takes in every hex digit after it. The s suffix keeps zero bytes, at which a plain
    // literal would end.
    const ReadCase cases[] = {
        {"empty", "", kNotUtf8},
        {"ASCII only", "plain text\r\nof two lines", kNotUtf8},
        {"Cyrillic", "Привет, мир", Got("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0")},
        {"ё and Ё", "ёЁ", Got("\xB8\xA8")},
        {"the other Cyrillic letters of the code page", "ЂѓЉЏђљџЎўЈҐЄЇІіґєјЅѕї",
         Got("\x80\x83\x8A\x8F\x90\x9A\x9F\xA1\xA2\xA3\xA5\xAA\xAF\xB2\xB3\xB4\xBA\xBC\xBD\xBE"
             "\xBF")},
        {"signs", "№ € «» — … ™", Got("\xB9 \x88 \xAB\xBB \x97 \x85 \x99")},
        {"U+0098, the code page's hole", "\xC2\x98", Got("\x98")},
        {"a zero and control bytes stay for the splitting", "\0\tд\x01"s, Got("\0\t\xE4\x01"s)},
        {"é is missing", "café", Got("caf?", true)},
        {"Chinese", "中文", Got("??", true)},
        {"a character outside the BMP is one ?", "a😀b", Got("a?b", true)},
        {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF", Got("?", true)},
        {"U+D7FF and U+E000 beside the surrogates", "\xED\x9F\xBF\xEE\x80\x80", Got("??", true)},
        {"U+0800, the first three-byte character", "\xE0\xA0\x80", Got("?", true)},

        {"и and a breve is й", "и\xCC\x86", Got("\xE9")},
        {"И and a breve is Й", "И\xCC\x86", Got("\xC9")},
        {"е and a diaeresis is ё", "е\xCC\x88", Got("\xB8")},
        {"Е and a diaeresis is Ё", "Е\xCC\x88", Got("\xA8")},
        {"у and a breve is ў", "у\xCC\x86", Got("\xA2")},
        {"і and a diaeresis is ї", "і\xCC\x88", Got("\xBF")},
        {"г and an acute is ѓ", "г\xCC\x81", Got("\x83")},
        {"К and an acute is Ќ", "К\xCC\x81", Got("\x8D")},
        {"a letter without its precomposed form", "a\xCC\x81", Got("a?", true)},
        {"a second mark finds no letter", "и\xCC\x86\xCC\x86", Got("\xE9?", true)},
        {"a mark first", "\xCC\x86и", Got("?\xE8", true)},
        {"a mark after a missing character", "é\xCC\x86", Got("??", true)},

        {"FF FE starts the Unicode form", "\xFF\xFE\x41\x00", kNotUtf8},
        {"overlong C0 80", "д\xC0\x80", kNotUtf8},
        {"overlong C1 BF", "д\xC1\xBF", kNotUtf8},
        {"overlong E0 80 80", "д\xE0\x80\x80", kNotUtf8},
        {"overlong F0 80 80 80", "д\xF0\x80\x80\x80", kNotUtf8},
        {"surrogate ED A0 80", "д\xED\xA0\x80", kNotUtf8},
        {"past U+10FFFF: F4 90 80 80", "д\xF4\x90\x80\x80", kNotUtf8},
        {"F5", "д\xF5\x80\x80\x80", kNotUtf8},
        {"a stray continuation byte", "д\x80", kNotUtf8},
        {"a lead without its continuation", "\xD0 д", kNotUtf8},
        {"truncated at the end", "д\xE2\x82", kNotUtf8},
        {"a Windows-1251 text", "\xCF\xF0\xE8\xE2\xE5\xF2", kNotUtf8},

        {"the mark alone", kMark, GotWithMark("")},
        {"the mark and ASCII", kMark + "ab", GotWithMark("ab")},
        {"the mark and FF FE", kMark + "\xFF\xFE", GotWithMark("??", true)},
        {"with the mark each invalid byte is one ?",
         kMark + "a\x80" + "b\xC0\x80" + "c\xE0\x80\x80" + "d\xED\xA0\x80" + "e\xF4\x90\x80\x80" +
             "f\xD0 " + "д\xE2\x82",
         GotWithMark("a?b??c???d???e????f? \xE4??", true)},
        {"a mark after an invalid byte", kMark + "\x80\xCC\x86", GotWithMark("??", true)},
        {"a second mark is a character", kMark + kMark + "д", GotWithMark("?\xE4", true)},

        {"LF", "д\nд\r\n", Got("\xE4\n\xE4\r\n")},
        {"CR LF", "д\r\nд\n", Got("\xE4\r\n\xE4\n", false, LineBreak::CrLf)},
        {"a lone CR", "д\rд", Got("\xE4\r\xE4", false, LineBreak::CrLf)},
        {"CR CR LF", "д\r\r\n", Got("\xE4\r\r\n", false, LineBreak::CrLf)},
        {"LF CR", "д\n\r", Got("\xE4\n\r")},
        {"with the mark and CR LF", kMark + "a\r\n", GotWithMark("a\r\n", false, LineBreak::CrLf)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is held to the hand-written answer first. The later tests compare with the
        // reference alone, so a mistake in it has to stop the test here.
        ASSERT_EQ(ReferenceRead(c.bytes), c.expected);
        EXPECT_EQ(Read(c.bytes), c.expected);
        if (c.expected.result == Utf8Reading::NotUtf8) {
            // Nothing read is left behind.
            Utf8FileText out;
            // Every field gets a value unlike its default, so that a refused reading which had
            // already changed any of them would show.
            ASSERT_TRUE(out.text.Reserve(4));
            std::memcpy(out.text.data(), "keep", 4);
            out.text.SetSize(4);
            out.bMark = true;
            out.lineBreak = LineBreak::CrLf;
            out.bDefaultUsed = true;
            ASSERT_EQ(ReadUtf8File(c.bytes, out), Utf8Reading::NotUtf8);
            EXPECT_EQ(std::string(out.text.data(), out.text.size()), "keep");
            EXPECT_TRUE(out.bMark && out.lineBreak == LineBreak::CrLf && out.bDefaultUsed);
        }
    }
}

namespace {

// Pieces the wide path takes apart from the rest: letters at the edges of the two leads' ranges,
// signs, breaks, missing characters, letters with marks and marks alone, ѐ and Џ beside А-я.
const std::string kPieces[] = {" ",         "a", "д",    "Я",         "р",         "п",
                               "ё",         "Ё", "\r\n", "\n",        "—",         "\xC2\x98",
                               "é",         "😀", "中",   "и\xCC\x86", "К\xCC\x81", "\xCC\x88",
                               "п\xCC\x81", "я", "ѐ",    "Џ"};
// Bytes that start nothing, some of them a letter's lead without its continuation.
const std::string kInvalid[] = {"\xD0", "\xD1",        "\xD1\xC0",     "\x80",
                                "\xBF", "\xC0\x80",    "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xFF", "\xD0\xD0\x90"};

}  // namespace

namespace {

// Runs a check with byte shuffles allowed (where the processor has them), then with SSE2 alone.
template <typename Check>
void OnEveryWidePath(const Check& check) {
    // The check runs twice with the same data, and the trace names the path a failure came from.
    for (const bool bShuffles : {true, false}) {
        SCOPED_TRACE(bShuffles ? "shuffles" : "SSE2 alone");
        UseByteShuffles(bShuffles);
        // A failed ASSERT inside the check returns from the check only, so the second path still
        // runs and the setting is still put back.
        check();
    }
    // The setting outlives this call, so it is put back to allowed for the tests that follow.
    UseByteShuffles(true);
}

}  // namespace

TEST(ReadUtf8File, EveryPieceAtEveryOffsetOfASixteenByteBlock) {
    OnEveryWidePath([] {
        // Runs of ASCII or of letters before and after each piece, of every length around 16
        // and 32.
        const std::string fills[] = {"x", "ж", "Ы"};
        // Runs of x move the piece by one byte, runs of letters by two. The two-byte start then
        // puts it at even offsets and the three-byte mark at odd ones.
        for (const bool bMark : {false, true}) {
            std::vector<std::string> pieces(std::begin(kPieces), std::end(kPieces));
            // The invalid pieces join only with the mark. Without it they turn the whole text
            // down, which the last loop of this test covers.
            if (bMark) pieces.insert(pieces.end(), std::begin(kInvalid), std::end(kInvalid));
            for (const std::string& piece : pieces) {
                for (const std::string& fill : fills) {
                    for (size_t lead = 0; lead <= 34; ++lead) {
                        // Without the mark the text needs a multi-byte character to be read at
                        // all, so it starts with one.
                        std::string bytes = bMark ? kMark : "д";
                        for (size_t k = 0; k < lead; ++k)
                            bytes += fill;
                        bytes += piece;
                        // Between 36 and 40 repeats, so the distance between the two pieces
                        // changes with lead. The filler also changes from ASCII to letters or
                        // back, which gives the piece a neighbour of each kind.
                        for (size_t k = 0; k < 40 - lead % 5; ++k)
                            bytes += fill == "x" ? "щ" : "x";
                        bytes += piece;
                        ASSERT_EQ(Read(bytes), ReferenceRead(bytes))
                            << ::testing::PrintToString(bytes);
                        // The piece at the very end too, where fewer than 17 bytes are left.
                        for (size_t cut = bytes.size() - piece.size() - 20; cut < bytes.size();
                             ++cut) {
                            // The cut may fall inside a letter or inside the piece. The bytes
                            // after it are still in memory, so a decoder that looked past the
                            // view's end would complete the sequence and differ from the
                            // reference.
                            const std::string_view head(bytes.data(), cut);
                            ASSERT_EQ(Read(head), ReferenceRead(head))
                                << ::testing::PrintToString(std::string(head));
                        }
                    }
                }
            }
        }
        // Without the mark an invalid byte anywhere means the bytes are not UTF-8.
        for (const std::string& bad : kInvalid) {
            for (size_t lead = 0; lead <= 34; ++lead) {
                std::string bytes;
                // One-byte and two-byte characters are mixed, so the bad bytes fall at even and
                // odd offsets. The z's after them are no continuation bytes and cannot complete a
                // lone lead.
                for (size_t k = 0; k < lead; ++k)
                    bytes += k % 3 == 0 ? "a" : "д";
                EXPECT_EQ(Read(bytes + bad + std::string(40, 'z')), kNotUtf8) << lead;
            }
        }
    });
}

namespace {

// A text of about n bytes: words of letters (some of them capitals, ё and Ё), spaces and signs,
// line breaks of every kind, and now and then any other piece.
std::string RandomUtf8(std::mt19937& rng, size_t n, bool bInvalid) {
    // In a hundred rolls about 70 are words, 10 ASCII runs, 10 breaks and 10 pieces. With bInvalid
    // two of the last ten are invalid bytes instead, so without it the result is well-formed.
    std::string bytes;
    // The last round can go past n by 40 bytes at most, so the 64 spare ones keep the string from
    // growing again.
    bytes.reserve(n + 64);
    while (bytes.size() < n) {
        const int kind = Roll(rng, 0, 99);
        if (kind < 70) {
            for (int k = Roll(rng, 1, 14); k > 0; --k) {
                // 0 to 63 are the letters А to я, U+0410 to U+044F in a row. ё and Ё lie outside
                // that range and get numbers of their own.
                const int letter = Roll(rng, 0, 65);
                bytes += letter == 64 ? "ё" : letter == 65 ? "Ё" : Utf8Of(0x0410 + letter);
            }
            bytes += Roll(rng, 0, 9) == 0 ? ", " : " ";
        } else if (kind < 80) {
            for (int k = Roll(rng, 1, 40); k > 0; --k)
                bytes += static_cast<char>(Roll(rng, 0x20, 0x7E));
        } else if (kind < 90) {
            static const char* const breaks[] = {"\r\n", "\n", "\r", "\n\n", "\r\r\n"};
            bytes += breaks[Roll(rng, 0, 4)];
        } else if (kind < 98 || !bInvalid) {
            bytes += kPieces[static_cast<size_t>(Roll(rng, 0, std::size(kPieces) - 1))];
        } else {
            bytes += kInvalid[static_cast<size_t>(Roll(rng, 0, std::size(kInvalid) - 1))];
        }
    }
    return bytes;
}

}  // namespace

TEST(ReadUtf8File, BigTextsDecodedInPartsEqualTheReference) {
    // 24 MB: decoded by three threads, each part starting at an ASCII byte; letters with marks
    // make some parts shorter than their characters, invalid bytes make them decode again.
    std::mt19937 rng(8);
    // One seed feeds the texts in turn, so adding, removing or moving a call that uses rng changes
    // the texts made after it.
    struct Text {
        const char* name;
        std::string bytes;
    };
    std::string longRun = RandomUtf8(rng, 3u << 20, false);
    // No ASCII byte for 14 MB: every cut that falls in it moves past it.
    while (longRun.size() < (17u << 20))
        longRun += "жЖёѓ\xE2\x80\x94";
    // ASCII comes back after the run, so a cut that was pushed forward still finds a place to
    // stop.
    longRun += RandomUtf8(rng, 3u << 20, false);
    // Four bytes for one character up to each part's end: the wide path must not write past
    // the part's text into the next one's.
    std::string wide;
    // Each round is 21 bytes that become six: five ? and the a. The a is the one ASCII byte in it
    // where a part can start.
    while (wide.size() < (20u << 20))
        wide += "😀😀😀😀😀a";
    const Text texts[] = {
        {"well-formed", RandomUtf8(rng, 24u << 20, false)},
        {"characters outside the BMP", std::move(wide)},
        {"with the mark", kMark + RandomUtf8(rng, 24u << 20, false)},
        {"with the mark and invalid bytes", kMark + RandomUtf8(rng, 24u << 20, true)},
        {"a long run without ASCII", std::move(longRun)},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const Reading expected = ReferenceRead(t.bytes);
        // Without this, two refusals would compare equal and the test would pass with no text
        // looked at.
        ASSERT_EQ(expected.result, Utf8Reading::Read);
        const Reading got = Read(t.bytes);
        ASSERT_EQ(got.result, Utf8Reading::Read);
        // Size first, then byte by byte, so that a failure names the first byte that differs. The
        // comparison of the whole Reading after the loop adds the flags and the break.
        ASSERT_EQ(got.text.size(), expected.text.size());
        for (size_t i = 0; i < got.text.size(); ++i)
            ASSERT_EQ(got.text[i], expected.text[i]) << "byte " << i;
        EXPECT_EQ(got, expected);
    }
    // One invalid byte near the end of a big text without the mark: not UTF-8.
    std::string bad = RandomUtf8(rng, 20u << 20, false);
    // C0 80 is invalid wherever it lands, even between the two bytes of a letter, so the place
    // needs no care.
    bad.insert(bad.size() - 1000, "\xC0\x80");
    EXPECT_EQ(Read(bad), kNotUtf8);
}

TEST(ReadUtf8File, NoRoomForTheTextIsNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators stop the program on a request this big";
#else
    // A terabyte of file that occupies no memory: only its first page is ever written.
    constexpr size_t kSize = size_t{1} << 40;
    // Anonymous pages read as zeros, which are valid one-byte characters, so the few bytes written
    // below decide what this file is. MAP_NORESERVE asks for the addresses without setting memory
    // aside for them.
    void* mapped = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) GTEST_SKIP() << "no room to map a terabyte";
    // The test needs an allocation of this size to fail, so it is tried first. Where it is granted
    // the test is skipped, after both the probe and the mapping are given back, because GTEST_SKIP
    // returns at once.
    void* probe = std::malloc(kSize);
    if (probe != nullptr) {
        std::free(probe);
        ::munmap(mapped, kSize);
        GTEST_SKIP() << "this system grants a terabyte: no failure to see";
    }
    char* bytes = static_cast<char*>(mapped);
    // With the mark the bytes are UTF-8 whatever follows.
    std::memcpy(bytes, "\xEF\xBB\xBF\xD0\x90", 5);
    Utf8FileText out;
    EXPECT_EQ(ReadUtf8File(std::string_view(bytes, kSize), out), Utf8Reading::NoMemory);
    // Without it, bytes that are no UTF-8 are still told apart.
    std::memcpy(bytes, "\xD0\x90\xD0\x91\xFF", 5);
    // Two letters and then FF, which starts no sequence. The answer has to be NotUtf8 although the
    // text would not fit in memory either.
    EXPECT_EQ(ReadUtf8File(std::string_view(bytes, kSize), out), Utf8Reading::NotUtf8);
    // The same out went through both failures and must still hold nothing.
    EXPECT_TRUE(out.text.empty());
    ::munmap(mapped, kSize);
#endif
}

namespace {

std::vector<std::string> SplitCrLfOnly(const std::string& text) {
    CStringList list;
    // The split has to replace what the list held; if it only added lines, this one would turn up
    // first in every result.
    list.AddTail("stale");
    SplitTextToLines(text, list, BreakPairing::CrLfOnly);
    return LinesOf(list);
}

// Works a byte at a time with no parts and no blocks, as the plain rule to compare the real
// splitting with.
std::vector<std::string> ReferenceSplitCrLfOnly(std::string_view text) {
    // One line is open from the start, so empty text gives one empty line and a final break leaves
    // an empty one after it.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Only the byte right after the CR is looked at, in the text as it came. In CR 01 LF
            // the 01 is dropped from the line but still keeps the two breaks apart.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (c == '\t') {
            // A Tab is four spaces whatever column it stands in.
            lines.back() += "    ";
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

TEST(SplitTextToLines, CrLfOnlyPairsOnlyCrWithTheLfAfterIt) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF LF keeps the blank line", "a\n\nb", {"a", "", "b"}},
        {"CR CR keeps it too", "a\r\rb", {"a", "", "b"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two breaks", "a\r\r\nb", {"a", "", "b"}},
        {"CR LF is one", "a\r\nb", {"a", "b"}},
        {"CR LF CR LF", "a\r\n\r\nb", {"a", "", "b"}},
        {"a final break gives an empty last line", "a\n", {"a", ""}},
        {"a final CR LF too", "a\r\n", {"a", ""}},
        {"a dropped byte between CR and LF keeps them apart", "a\r\x01\nb", {"a", "", "b"}},
        {"Tabs and control bytes as ever", "\tx\x01y\0z"s, {"    xyz"}},
        {"empty", "", {""}},
    };
    for (const auto& c : cases) {
        // As with the reading, the reference must agree with the written answer before the test in
        // parts relies on it.
        ASSERT_EQ(ReferenceSplitCrLfOnly(c.text), c.lines) << c.name;
        EXPECT_EQ(SplitCrLfOnly(c.text), c.lines) << c.name;
    }
}

TEST(SplitTextToLines, CrLfOnlyInPartsGivesTheLinesOfTheWhole) {
    // 24 MB split by three threads, with runs of breaks everywhere, so that some cuts fall among
    // them; a cut between CR and LF would make one break two.
    std::mt19937 rng(13);
    std::string text;
    while (text.size() < (24u << 20)) {
        text.append(static_cast<size_t>(Roll(rng, 0, 60)), static_cast<char>(Roll(rng, 'a', 'z')));
        // One to four characters, each a Tab, a CR or an LF with equal chance, so CR LF, LF CR,
        // doubled breaks and breaks parted by a Tab all occur.
        for (int k = Roll(rng, 1, 4); k > 0; --k)
            text += "\r\n\t"[Roll(rng, 0, 2) == 0 ? 2 : Roll(rng, 0, 1)];
    }
    const std::vector<std::string> expected = ReferenceSplitCrLfOnly(text);
    const std::vector<std::string> got = SplitCrLfOnly(text);
    // Equal counts are required first, as the loop indexes both vectors by the same i; it then
    // names the first line that differs.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i;
}

namespace {

CStringList ListOf(const std::vector<std::string>& lines) {
    CStringList list;
    for (const std::string& line : lines)
        list.AddTail(line);
    return list;
}

// Looks only at the mark and the break of the form, so it is meant for the UTF-8 ones. A break
// goes before each line but the first: no lines give the mark alone, two empty lines a single
// break.
std::string ReferenceUtf8File(const std::vector<std::string>& lines, const TextForm& form) {
    std::string out = form.bMark ? kMark : "";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += form.lineBreak == LineBreak::CrLf ? "\r\n" : "\n";
        for (const char c : lines[i])
            out += Utf8Of(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

TEST(EncodeTextFile, EachFormOfAFewLines) {
    // The last line holds ё, № and €, which take two, three and three bytes in UTF-8, and byte 98,
    // which becomes U+0098, that is C2 98. The empty line in the middle must come out as two
    // breaks in a row.
    const std::vector<std::string> lines = {"\xCF\xF0\xE8\xE2\xE5\xF2", "", "\xB8\xB9\x88\x98 a"};
    const CStringList list = ListOf(lines);
    const std::string utf8 = "Привет\r\n\r\nё№€\xC2\x98 a";
    struct Case {
        TextForm form;
        std::string bytes;
    };
    // The first two rows take their bytes from the overload with a bool, so both ways of asking
    // for those forms have to agree. The UTF-8 rows are written out.
    const Case cases[] = {
        {FormOfMode(false), EncodeTextFile(list, false)},
        {FormOfMode(true), EncodeTextFile(list, true)},
        {Utf8Form(false, LineBreak::CrLf), utf8},
        {Utf8Form(true, LineBreak::CrLf), kMark + utf8},
        {Utf8Form(false, LineBreak::Lf), "Привет\n\nё№€\xC2\x98 a"},
        {Utf8Form(true, LineBreak::Lf), kMark + "Привет\n\nё№€\xC2\x98 a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        EXPECT_EQ(EncodeTextFile(list, c.form), c.bytes);
        std::string put;
        // The same form again through a callback. The blocks joined in the order they came must
        // equal the string, and returning true asks for more.
        EXPECT_TRUE(EncodeTextFile(list, c.form, [&put](const char* bytes, size_t n) {
            put.append(bytes, n);
            return true;
        }));
        EXPECT_EQ(put, c.bytes);
    }
    EXPECT_EQ(EncodeTextFile(CStringList(), Utf8Form(true, LineBreak::Lf)), kMark);
    EXPECT_EQ(EncodeTextFile(ListOf({"", ""}), Utf8Form(false, LineBreak::CrLf)), "\r\n");
}

TEST(EncodeTextFile, Utf8OfEveryByteInBlocks) {
    // Runs of letters long enough to go sixteen at a time, ASCII runs, every byte, long lines.
    std::mt19937 rng(1251);
    std::vector<std::string> lines;
    for (int i = 0; i < 30000; ++i) {
        std::string line;
        // Half the bytes are letters, three in ten printable ASCII, and the rest any byte at all.
        // CR and LF may thus stand inside a line, and the encoder has to write them as they are.
        for (int n = Roll(rng, 0, 120); n > 0; --n) {
            const int kind = Roll(rng, 0, 9);
            line += static_cast<char>(kind < 5   ? Roll(rng, 0xC0, 0xFF)
                                      : kind < 8 ? Roll(rng, 0x20, 0x7E)
                                                 : Roll(rng, 0, 0xFF));
        }
        lines.push_back(std::move(line));
        // Added three times, at 0, 10000 and 20000. Each line is 500,000 letters of two bytes, a
        // million bytes, just under the 1,048,576 a block may hold.
        if (i % 10000 == 0) lines.emplace_back(500000, '\xEF');
    }
    const CStringList list = ListOf(lines);
    OnEveryWidePath([&] {
        for (const TextForm& form :
             {Utf8Form(false, LineBreak::CrLf), Utf8Form(true, LineBreak::Lf)}) {
            SCOPED_TRACE(FormName(form));
            const std::string expected = ReferenceUtf8File(lines, form);
            std::string got;
            size_t nBlocks = 0;
            EXPECT_TRUE(EncodeTextFile(list, form, [&](const char* bytes, size_t n) {
                EXPECT_GT(n, 0u);
                EXPECT_LE(n, size_t{1} << 20) << "blocks are a megabyte at most";
                got.append(bytes, n);
                ++nBlocks;
                return true;
            }));
            // The three long lines alone make 3,000,000 bytes and two blocks hold 2,097,152, so
            // fewer than three is impossible. It also keeps the step of the loop below above zero.
            EXPECT_GE(nBlocks, 3u);
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_TRUE(got == expected);  // not printed: megabytes

            // put returning false stops the encoding at once.
            for (size_t stopAt = 1; stopAt <= nBlocks; stopAt += nBlocks / 3) {
                size_t calls = 0;
                EXPECT_FALSE(EncodeTextFile(list, form,
                                            [&](const char*, size_t) { return ++calls < stopAt; }));
                EXPECT_EQ(calls, stopAt);
            }
        }
    });
}

TEST(EncodeTextFile, Utf8FilesComeBackByteForByte) {
    // Every character of the code page but the control bytes, in lines of every length.
    std::mt19937 rng(4);
    std::string body;
    for (int i = 0; i < 40000; ++i) {
        for (int n = Roll(rng, 0, 70); n > 0; --n) {
            // Three in four are letters. Nothing below 0x20 is used, because the splitting drops
            // control bytes and widens Tabs, and the file could not come back the same.
            const int b = Roll(rng, 0, 3) == 0 ? Roll(rng, 0x20, 0xFF) : Roll(rng, 0xC0, 0xFF);
            body += Utf8Of(Cp1251ToUnicode(static_cast<unsigned char>(b)));
        }
        body += '\n';
    }
    body += "д";  // the last line has no break after it
    std::string crlf;
    for (const char c : body) {
        // The body has no CR of its own, so this gives the same text with CR LF throughout. A
        // single kind of break matters: the form remembers one and writes it everywhere.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // The short files are the edges: one letter with no break, the mark with nothing after it, and
    // the mark with one break, which is two empty lines.
    for (const std::string& file :
         {body, crlf, kMark + body, kMark + crlf, "д"s, kMark, kMark + "\n"}) {
        SCOPED_TRACE(file.substr(0, 8));
        Utf8FileText read;
        ASSERT_EQ(ReadUtf8File(file, read), Utf8Reading::Read);
        // Each character came from the code page, so none may turn into ?.
        EXPECT_FALSE(read.bDefaultUsed);
        const TextForm form = Utf8Form(read.bMark, read.lineBreak);
        CStringList lines;
        // Lines of length zero put breaks side by side, and CrLfOnly keeps LF LF as two. Pairing
        // them would lose blank lines and the file would come back shorter.
        SplitTextToLines(std::move(read.text), lines, BreakPairing::CrLfOnly);
        EXPECT_TRUE(EncodeTextFile(lines, form) == file);
    }
}

TEST(TextForm, NamesAndEquality) {
    EXPECT_STREQ(FormName(FormOfMode(false)), "Windows-1251");
    EXPECT_STREQ(FormName(FormOfMode(true)), "UTF-16LE");
    EXPECT_STREQ(FormName(Utf8Form(false, LineBreak::CrLf)), "UTF-8");
    // The name tells whether there is a mark but not which break is used, although the break does
    // count in the comparisons below.
    EXPECT_STREQ(FormName(Utf8Form(true, LineBreak::Lf)), "UTF-8 BOM");

    EXPECT_EQ(Utf8Form(true, LineBreak::Lf), Utf8Form(true, LineBreak::Lf));
    EXPECT_NE(Utf8Form(true, LineBreak::Lf), Utf8Form(false, LineBreak::Lf));
    EXPECT_NE(Utf8Form(true, LineBreak::Lf), Utf8Form(true, LineBreak::CrLf));
    EXPECT_NE(FormOfMode(false), FormOfMode(true));
    EXPECT_NE(FormOfMode(false), Utf8Form(false, LineBreak::CrLf));
    // The mark and the break are UTF-8's alone: the other forms write the same bytes without them.
    TextForm odd = FormOfMode(true);
    // Fields that mean nothing for UTF-16LE are set on purpose: they may change neither equality
    // nor the bytes written.
    odd.bMark = true;
    odd.lineBreak = LineBreak::Lf;
    EXPECT_EQ(odd, FormOfMode(true));
    EXPECT_EQ(EncodeTextFile(ListOf({"a", "b"}), odd), EncodeTextFile(ListOf({"a", "b"}), true));
}
