// The form a text is saved in (Windows-1251, UTF-16LE or UTF-8), and reading and writing UTF-8
// files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/byte_buffer.h"
#include "base/string_list.h"
#include "textfile/text_format.h"

// The form Save writes a text in.
enum class TextEncoding { Windows1251, Utf16Le, Utf8 };
enum class LineBreak { CrLf, Lf };
struct TextForm {
    TextEncoding encoding = TextEncoding::Windows1251;
    bool bMark = false;                     // UTF-8 only: the file starts with EF BB BF
    LineBreak lineBreak = LineBreak::CrLf;  // UTF-8 only; the other two forms always use CR LF
};
// Equal when they write the same bytes: the mark and the break count only in UTF-8.
bool operator==(const TextForm& a, const TextForm& b);
bool operator!=(const TextForm& a, const TextForm& b);

// The form of the mode: Windows-1251, or UTF-16LE in the Unicode mode.
TextForm FormOfMode(bool bUnicode);
TextForm Utf8Form(bool bMark, LineBreak lineBreak);
// "Windows-1251", "UTF-16LE", "UTF-8" or "UTF-8 BOM", as the status bar shows it.
const char* FormName(const TextForm& form);

enum class Utf8Reading { NotUtf8, Read, NoMemory };
struct Utf8FileText {
    ByteBuffer text;                      // the Windows-1251 text, not yet split into lines
    bool bMark = false;                   // the bytes started with EF BB BF (not part of text)
    LineBreak lineBreak = LineBreak::Lf;  // Lf when the first break is a lone LF, CrLf otherwise,
                                          // Lf with no break
    bool bDefaultUsed = false;            // some character became "?"
};

// Reads a file's bytes as UTF-8 when they are: they start with EF BB BF (then each byte that is
// not part of a well-formed sequence becomes "?" with bDefaultUsed set: always Read), or they do
// not start with FF FE and are well-formed UTF-8 (shortest forms, no surrogates D800-DFFF, at
// most U+10FFFF) holding at least one multi-byte sequence. Otherwise NotUtf8, and out is left
// untouched. Characters become Windows-1251 as the Unicode form's do: a base letter and a
// combining mark become the precomposed letter where the code page has one, any other character
// it lacks becomes "?", a character outside the BMP one "?". NoMemory when the text found no
// room.
Utf8Reading ReadUtf8File(std::string_view bytes, Utf8FileText& out);

// The bytes of a file holding lines in the form. Windows-1251 and UTF-16LE exactly as
// EncodeTextFile(lines, bUnicode, put) writes them; UTF-8 with EF BB BF first when bMark, each
// byte as its character (0x98 as U+0098), the lines joined by the form's break, with no break
// after the last line. The same blocks and put as that overload: encoding stops when put returns
// false, and then the result is false.
[[nodiscard]] bool EncodeTextFile(const CStringList& lines, const TextForm& form,
                                  const std::function<bool(const char*, size_t)>& put);
std::string EncodeTextFile(const CStringList& lines, const TextForm& form);

// For tests: whether reading and writing UTF-8 may shuffle bytes (SSSE3) where the processor
// can, as they do unless told otherwise, or take the paths of SSE2 alone.
void UseByteShuffles(bool bUse);
