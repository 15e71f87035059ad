// SPDX-License-Identifier: MIT
// The fuzz target where libFuzzer is not: the browser's engine module under node.
// Each file named on the command line is one input, as libFuzzer replays a corpus;
// then a stream of random inputs from a fixed seed, TESSELIN_FUZZ_INPUTS of them
// (20000 unless set). A broken check traps inside the target, so a clean exit means
// every input held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::mt19937::result_type kSeed = 20261218;

long inputCount() {
  const char* count = std::getenv("TESSELIN_FUZZ_INPUTS");
  return count != nullptr ? std::atol(count) : 20000;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "gravcol_fuzz_replay: %s can't be read\n", argv[i]);
      return 2;
    }
    const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  // Mostly short inputs, some long enough to fill the board; the bytes are whatever
  // comes, so every call, small and large arguments and cells off the board come up.
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> shortLength(0, 80), longLength(0, 600);
  std::vector<std::uint8_t> input;
  const long count = inputCount();
  for (long n = 0; n < count; ++n) {
    input.resize(n % 4 == 0 ? longLength(random) : shortLength(random));
    for (std::uint8_t& b : input) b = static_cast<std::uint8_t>(byte(random));
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("gravcol_fuzz_replay: %d corpus inputs and %ld random inputs from seed %u held\n", argc - 1,
              count, static_cast<unsigned>(kSeed));
  return 0;
}
