// Headless runner: plays the client through a seeded world against loopback
// servers in this process, from the stored login to the home screen after
// the first match. Exit 0 on arrival, 1 when the play-through stopped, 2
// for a bad option or world file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/RunnerOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kickvale::RunnerOptions options;
    std::string error;
    if (!kickvale::parseRunnerOptions(args, options, error)) {
        std::fprintf(stderr, "kickvale-client: %s\n%s\n", error.c_str(), kickvale::runnerUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", kickvale::runnerUsage());
        return 0;
    }

    // A fresh private folder per run: nothing is read from the user's own
    // library or cache, no save of an earlier run changes the way, and the
    // files generated for this run's ports go with it.
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "kickvale-run-XXXXXX").string();
    if (ec) pattern = "/tmp/kickvale-run-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "kickvale-client: no temporary folder for the run\n");
        return 1;
    }
    const std::string writable(name.data());

    int code = 0;
    {
        kickvale::HeadlessRunner runner(options, writable, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        code = runner.run();
    }
    std::filesystem::remove_all(writable, ec);
    return code;
}
