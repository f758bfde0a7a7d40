#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

// Everything the action writes to standard output, through C stdio or std::cout.
template <typename Action>
std::string capturedStdout(Action&& action)
{
    std::fflush(stdout);
    std::cout.flush();
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    std::cout.flush();
    return testing::internal::GetCapturedStdout();
}
