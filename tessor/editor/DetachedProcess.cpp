#include "DetachedProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file a shell's command search would run for `program`, or empty.
std::string locate(const juce::String& program)
{
    const auto name = program.toStdString();
    if (program.containsChar('/'))
        return isExecutableFile(name) ? name : std::string();

    const auto* path = std::getenv("PATH");
    juce::StringArray folders;
    folders.addTokens(path != nullptr ? path : "/bin:/usr/bin", ":", "");
    for (const auto& folder : folders)
    {
        // An empty entry is the current folder.
        const auto candidate = (folder.isEmpty() ? std::string(".") : folder.toStdString()) + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

// One past the highest descriptor the process can hold, for closing them one by one where the
// kernel has no close_range.
int descriptorLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 65536)
        return 65536;
    return static_cast<int>(limit.rlim_cur);
}

// In the new process, between fork and exec: async-signal-safe calls only, on data prepared
// before the fork.
[[noreturn]] void execFirstThatStarts(const std::vector<std::string>& files, std::vector<const char*>& argv,
                                      const std::vector<const char*>& names, int highestDescriptor)
{
    setsid();

    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP)
            sigaction(signal, &byDefault, nullptr);

    if (const int null = open("/dev/null", O_RDWR); null >= 0)
        for (int descriptor = 0; descriptor <= 2; ++descriptor)
            dup2(null, descriptor);
    if (close_range(3, ~0u, 0) != 0)
        for (int descriptor = 3; descriptor < highestDescriptor; ++descriptor)
            close(descriptor);

    for (size_t i = 0; i < files.size(); ++i)
    {
        argv[0] = names[i];
        execve(files[i].c_str(), const_cast<char* const*>(argv.data()), environ);
    }
    _exit(127);
}
} // namespace

bool DetachedProcess::start(const juce::StringArray& programs, const juce::String& argument)
{
    std::vector<std::string> files, nameTexts;
    for (const auto& program : programs)
        if (auto file = locate(program); !file.empty())
        {
            files.push_back(std::move(file));
            nameTexts.push_back(program.toStdString());
        }
    if (files.empty())
        return false;

    std::vector<const char*> names;
    for (const auto& name : nameTexts)
        names.push_back(name.c_str());
    const auto argumentText = argument.toStdString();
    std::vector<const char*> argv { nullptr, argumentText.c_str(), nullptr };
    const int highestDescriptor = descriptorLimit();

    const pid_t intermediate = fork();
    if (intermediate < 0)
        return false;
    if (intermediate == 0)
    {
        const pid_t launched = fork();
        if (launched == 0)
            execFirstThatStarts(files, argv, names, highestDescriptor);
        _exit(launched < 0 ? 1 : 0);
    }

    int status = 0;
    pid_t waited;
    do
        waited = waitpid(intermediate, &status, 0);
    while (waited < 0 && errno == EINTR);
    // With SIGCHLD ignored by the host, the system reaps it and waitpid finds no child.
    return waited < 0 ? errno == ECHILD : (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
