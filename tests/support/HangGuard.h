#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// For tests whose failure is a hang: a scope that has not ended after `limit` ends the whole
// process with a message, instead of stalling the suite. The limit is far above the scope's
// normal run, even in the sanitizer build; it measures nothing.
class HangGuard
{
public:
    HangGuard(const char* what, std::chrono::seconds limit = std::chrono::seconds(120))
        : watcher([this, what, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!ended.wait_for(lock, limit, [this] { return finished; }))
              {
                  std::fprintf(stderr, "HANG: %s did not end\n", what);
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }

    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        ended.notify_one();
        watcher.join();
    }

    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::thread watcher;
};
