/*
 * Spreads a list of files over threads and reports on the standard error. The calling thread and
 * its helpers run the same loop, drawing the next index from an atomic counter until the list is
 * used up. Jobs run unlocked; the counts and the printing in the loop share a mutex.
 */
#include "app/cli/BatchRun.h"

#include "common/ErrorWords.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds with a decimal comma, as French writes them.
std::string secondsText(Clock::duration elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    std::string result = text;
    std::replace(result.begin(), result.end(), '.', ',');
    return result + " s";
}

std::string plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count > 1 ? many : one);
}

} // namespace

int availableCores()
{
    cpu_set_t set;
    // The affinity mask counts the processors allowed to this process, which may be fewer than the
    // machine has; if the call fails, the library's estimate serves. Either way the result is at
    // least 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int runBatch(const std::vector<std::string>& files, int jobs, const FileJob& job)
{
    const Clock::time_point start = Clock::now();
    const bool progress = ::isatty(STDERR_FILENO) == 1;
    const int count = static_cast<int>(files.size());

    std::atomic<int> next{0};
    std::mutex reporting;  // guards the counts and whole lines on stderr
    int finished = 0;
    int failed = 0;

    const auto work = [&] {
        // The atomic increment hands each index out once; a thread stops at its first index not
        // below count.
        for (int index = next++; index < count; index = next++) {
            const std::string& file = files[std::size_t(index)];
            const Clock::time_point begun = Clock::now();
            bool fileFailed = false;
            std::optional<std::string> words;
            try {
                job(std::size_t(index));
            } catch (...) {
                // Caught here because an exception leaving a thread's function would end the
                // program.
                fileFailed = true;
                words = currentErrorWords();
            }
            const Clock::duration took = Clock::now() - begun;

            const std::lock_guard<std::mutex> lock(reporting);
            ++finished;
            if (fileFailed) {
                ++failed;
                if (words)
                    std::fprintf(stderr, "%s : %s\n", file.c_str(), words->c_str());
            }
            if (progress)
                std::fprintf(stderr, "fichier %d sur %d : %s, %s%s\n", finished, count, file.c_str(),
                             secondsText(took).c_str(), fileFailed ? ", en échec" : "");
        }
    };

    // No more threads than files: 8 jobs for 3 files give 3 threads, the calling one included. An
    // empty list still gives 1, whose loop ends at once.
    const int threads = std::clamp(jobs, 1, std::max(count, 1));
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();

    // The workers are joined, so the counts can be read without the lock.
    std::fprintf(stderr, "%s en %s : %s, %s\n", plural(count, "fichier", "fichiers").c_str(),
                 secondsText(Clock::now() - start).c_str(), plural(count - failed, "réussi", "réussis").c_str(),
                 plural(failed, "en échec", "en échec").c_str());
    return failed;
}
