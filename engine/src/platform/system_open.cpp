/*
 * Decides whether an address has a permitted scheme and, separately, starts the desktop's handler
 * for it in a detached process. Opening does not check the scheme itself, so callers ask
 * openable_url first.
 */
#include "system_open.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace engine::system_open {

bool openable_url(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const bool scheme_ok = lower.starts_with("http://") || lower.starts_with("https://") ||
                           lower.starts_with("mailto:");
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return scheme_ok && clean;
}

bool open_with_system_handler(const std::string& url) {
    // argv is built before forking: the child only calls async-signal-safe functions.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The grandchild runs the handler, so the game never waits for it and no zombie stays.
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        // The handler's input and output go to /dev/null; if that cannot be opened, it keeps the
        // game's streams.
        const int null_fd = ::open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            ::dup2(null_fd, 0);
            ::dup2(null_fd, 1);
            ::dup2(null_fd, 2);
        }
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. The child exits right after its own
    // fork, so the wait is short.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine::system_open
