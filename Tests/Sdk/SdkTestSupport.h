/*
 * Supplies one fixed UTC moment, on a leap day and with non-zero microseconds, for repeatable
 * tests.
 */
#pragma once

#include <chrono>

namespace SdkTest {

// 2024-02-29T12:34:56.789012Z
inline std::chrono::system_clock::time_point FixedTime() {
    using namespace std::chrono;
    return sys_days{year{2024} / February / 29} + hours{12} + minutes{34} + seconds{56} +
           microseconds{789012};
}

} // namespace SdkTest
