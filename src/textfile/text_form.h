// The forms a text is saved in, and the UTF-8 form's reading and writing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/byte_buffer.h"
#include "base/string_list.h"

// The form Save writes a text in.
enum class TextEncoding { Windows1251, Utf16Le, Utf8 };
enum class LineBreak { CrLf, Lf };
struct TextForm {
    TextEncoding encoding = TextEncoding::Windows1251;
    bool bMark = false;                     // UTF-8 only: the file starts with EF BB BF
    LineBreak lineBreak = LineBreak::CrLf;  // UTF-8 only; the other two forms always use CR LF
};
bool operator==(const TextForm& a, const TextForm& b);
bool operator!=(const TextForm& a, const TextForm& b);
TextForm FormOfMode(bool bUnicode);
TextForm Utf8Form(bool bMark, LineBreak lineBreak);
const char* FormName(const TextForm& form);

enum class BreakPairing { AnyPair, CrLfOnly };
void SplitTextToLines(ByteBuffer text, CStringList& lines, BreakPairing pairing);

enum class Utf8Reading { NotUtf8, Read, NoMemory };
struct Utf8FileText {
    ByteBuffer text;
    bool bMark = false;
    LineBreak lineBreak = LineBreak::Lf;
    bool bDefaultUsed = false;
};
Utf8Reading ReadUtf8File(std::string_view bytes, Utf8FileText& out);

[[nodiscard]] bool EncodeTextFile(const CStringList& lines, const TextForm& form,
                                  const std::function<bool(const char*, size_t)>& put);
std::string EncodeTextFile(const CStringList& lines, const TextForm& form);
