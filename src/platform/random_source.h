// The random source, seeded so that a run can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace trallis {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = std::random_device{}()) : gen_(seed) {}
    // A whole number from lo to hi, both included.
    int between(int lo, int hi) {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }
    // A number in [0, 1), as the old random function gave.
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

private:
    std::mt19937_64 gen_;
};

}  // namespace trallis
