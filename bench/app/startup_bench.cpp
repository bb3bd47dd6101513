// From process start to the main window first shown, on the demo data source: the program is
// started as a whole process and leaves through "&Salir" right after its first show
// (ENLAZURES_EXIT_WHEN_SHOWN). Reports the wall time and the process's peak resident memory.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

/// A private session folder: the copies register there, so that a viewer running on the same
/// desktop does not turn every run into a refused second copy.
class Session
{
public:
    Session()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "enlazures-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        chmod(m_folder.c_str(), 0700);
    }
    ~Session()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const std::string &folder() const { return m_folder; }
    std::string messageLog() const { return m_folder + "/messages.log"; }

private:
    std::string m_folder;
};

std::vector<std::string> childEnvironment(const Session &session)
{
    std::map<std::string, std::string> variables;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    variables["QT_QPA_PLATFORM"] = "offscreen";
    variables["ODBCSYSINI"] = ENLAZURES_DEMO_ODBCSYSINI;
    variables["ODBCINI"] = ENLAZURES_DEMO_ODBCINI;
    variables["XDG_RUNTIME_DIR"] = session.folder();
    variables["ENLAZURES_EXIT_WHEN_SHOWN"] = "1";
    // A box would wait for a person; here it is written down and answered, and the run fails.
    variables["ENLAZURES_MESSAGE_LOG"] = session.messageLog();
    std::vector<std::string> result;
    for (const auto &[name, value] : variables)
        result.push_back(name + '=' + value);
    return result;
}

struct Run
{
    double seconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

Run runViewerOnce(std::vector<std::string> environment)
{
    std::string program = ENLAZURES_EXECUTABLE;
    std::vector<char *> argv{program.data(), nullptr};
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto ended = std::chrono::steady_clock::now();

    Run run;
    run.seconds = std::chrono::duration<double>(ended - started).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void BM_StartToMainWindowShown(benchmark::State &state)
{
    const Session session;
    const auto environment = childEnvironment(session);
    double peak = 0;
    for (auto _ : state) {
        const Run run = runViewerOnce(environment);
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
        if (run.status != 0) {
            state.SkipWithError("the viewer did not end normally");
            break;
        }
        if (std::ifstream(session.messageLog()).peek() != std::ifstream::traits_type::eof()) {
            state.SkipWithError("the viewer showed a message box (see its log)");
            break;
        }
    }
    state.counters["peak_MB"] = peak;
}

BENCHMARK(BM_StartToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double> &values) {
        return *std::max_element(values.begin(), values.end());
    });

} // namespace

BENCHMARK_MAIN();
