// What every fuzz target provides and what it may call: the libFuzzer entry
// point, built either against libFuzzer or against our replay driver.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
