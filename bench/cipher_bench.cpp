// Throughput of the cipher on a 1 MB section text, beside memcpy of the same
// buffer as the ceiling of what one core can move.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "easyencrypt/encrypt.h"

namespace {
const std::string kActKey = "q8Vt3LmZp0RwX7kJ";

const std::string& plainText() {
    static const std::string text = [] {
        std::mt19937 rng(1);
        const char words[] = "abcdefghijklmnopqrstuvwxyz     ,.<>/\"=ABCDEFGHIJ0123456789";
        std::string s(1 << 20, ' ');
        for (char& c : s) c = words[rng() % (sizeof words - 1)];
        return s;
    }();
    return text;
}

void BM_Memcpy(benchmark::State& state) {
    const std::string& src = plainText();
    std::string dst(src.size(), '\0');
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}

void BM_Encrypt(benchmark::State& state) {
    const std::string& text = plainText();
    for (auto _ : state) benchmark::DoNotOptimize(easyencrypt::encrypt(text, kActKey));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Bytes processed count the cipher text read (4/3 of the plain text).
void BM_Decrypt(benchmark::State& state) {
    const std::string cipher = easyencrypt::encrypt(plainText(), kActKey);
    for (auto _ : state) benchmark::DoNotOptimize(easyencrypt::decrypt(cipher, kActKey));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cipher.size()));
}
}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Encrypt);
BENCHMARK(BM_Decrypt);
