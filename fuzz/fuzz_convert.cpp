// libFuzzer entry point: every input is one whole conversion.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ConvertFuzzInput(data, size);
  return 0;
}
