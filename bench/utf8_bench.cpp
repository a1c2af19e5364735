// Time to read a 100 MB Russian text from its UTF-8 bytes into lines, and to write it as UTF-8.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/string_list.h"
#include "sample_text.h"
#include "textfile/text_form.h"

namespace {

// The UTF-8 bytes: the file VESTRUM_UTF8_TEXT names (bench/make_corpus.py's text-100MB-utf8.txt),
// else the sample text's lines up to 100 MB of Windows-1251, CR LF between them.
const std::string& Utf8Bytes() {
    static const std::string bytes = [] {
        if (const char* path = std::getenv("VESTRUM_UTF8_TEXT")) {
            std::ifstream file(path, std::ios::binary);
            std::string read((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
            if (read.empty()) std::abort();
            return read;
        }
        SampleText sample;
        CStringList lines;
        for (size_t size = 0; size < 100'000'000;)
            size += CStringList::GetAt(lines.AddTail(sample.NextLine())).size();
        return EncodeTextFile(lines, Utf8Form(false, LineBreak::CrLf));
    }();
    return bytes;
}

// The first part of the text that one thread decodes alone (parts start at 16 MB), ending at a
// line break.
std::string_view OnePart() {
    const std::string& bytes = Utf8Bytes();
    return std::string_view(bytes.data(), bytes.rfind('\n', 15'000'000) + 1);
}

void Decode(benchmark::State& state, std::string_view bytes, bool bSplit) {
    int nLines = 0;
    for (auto _ : state) {
        Utf8FileText text;
        CStringList lines;
        if (ReadUtf8File(bytes, text) != Utf8Reading::Read) {
            state.SkipWithError("the bytes were not read as UTF-8");
            return;
        }
        if (bSplit) {
            SplitTextToLines(std::move(text.text), lines, BreakPairing::CrLfOnly);
            nLines = lines.GetCount();
        }
        benchmark::DoNotOptimize(text);
        // Freeing the text is no part of opening the file.
        state.PauseTiming();
        text = Utf8FileText();
        lines.RemoveAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    if (bSplit) state.counters["lines"] = nLines;
}

void BM_ReadUtf8File(benchmark::State& state) {
    Decode(state, Utf8Bytes(), false);
}

void BM_ReadUtf8FileOneThread(benchmark::State& state) {
    Decode(state, OnePart(), false);
}

// The same without byte shuffles: what a processor with SSE2 alone gets.
void BM_ReadUtf8FileOneThreadSse2(benchmark::State& state) {
    UseByteShuffles(false);
    Decode(state, OnePart(), false);
    UseByteShuffles(true);
}

void BM_ReadUtf8FileAndSplit(benchmark::State& state) {
    Decode(state, Utf8Bytes(), true);
}

// Encoding only: the blocks go nowhere, as if the disk took them at no cost.
void Encode(benchmark::State& state) {
    Utf8FileText text;
    if (ReadUtf8File(Utf8Bytes(), text) != Utf8Reading::Read) {
        state.SkipWithError("the bytes were not read as UTF-8");
        return;
    }
    const size_t textBytes = text.text.size();
    CStringList lines;
    SplitTextToLines(std::move(text.text), lines, BreakPairing::CrLfOnly);
    const TextForm form = Utf8Form(false, LineBreak::CrLf);
    size_t written = 0;
    for (auto _ : state) {
        written = 0;
        const bool bOk = EncodeTextFile(lines, form, [&written](const char* bytes, size_t n) {
            benchmark::DoNotOptimize(bytes);
            written += n;
            return true;
        });
        benchmark::DoNotOptimize(bOk);
    }
    if (written != Utf8Bytes().size()) state.SkipWithError("the encoding has another size");
    // The text's bytes, the input of the encoding.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * textBytes));
    state.counters["out_MB"] = static_cast<double>(written) / 1e6;
}

void BM_EncodeUtf8(benchmark::State& state) {
    Encode(state);
}

void BM_EncodeUtf8Sse2(benchmark::State& state) {
    UseByteShuffles(false);
    Encode(state);
    UseByteShuffles(true);
}

}  // namespace

BENCHMARK(BM_ReadUtf8File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadUtf8FileOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadUtf8FileOneThreadSse2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadUtf8FileAndSplit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeUtf8Sse2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
