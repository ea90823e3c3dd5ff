// makeover-server --settings FILE: the studio's configuration server and e-mail relay. Only the
// settings file's path is given on the command line; everything else, secrets included, is in it.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "config_server.hpp"
#include "password_hash.hpp"

namespace {

constexpr const char* usage =
    "Usage: makeover-server --settings FILE [--port PORT]\n"
    "       makeover-server --hash-password < PASSWORD\n"
    "  --settings FILE   the server's settings (JSON): listen address, game keys and secrets,\n"
    "                    documents folder, relay sender, delivery, analytics and limits\n"
    "  --port PORT       listen on this port instead of the settings' one\n"
    "  --hash-password   reads a password (one line) from standard input and prints the hash\n"
    "                    to put in analytics.dashboard_password\n"
    "  --help            this text\n";

// The hash of the first line of standard input, for the settings' dashboard password.
int print_password_hash() {
    std::string password;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        password += char(c);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        std::fputs("makeover-server: no password on standard input\n", stderr);
        return 2;
    }
    const std::string hash = studio_server::hash_password(password);
    if (hash.empty())
        return 1;
    std::printf("%s\n", hash.c_str());
    return 0;
}

// Blocks SIGINT and SIGTERM in every thread and stops the server when one arrives.
std::thread stop_on_signal(studio_server::ConfigServer& server, sigset_t signals) {
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
}

// Thousands of idle clients each hold a descriptor: take all the system allows.
void raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string settings_path;
    int port = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc) {
            settings_path = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535) {
                std::fputs(usage, stderr);
                return 2;
            }
            port = int(value);
        } else if (std::strcmp(argv[i], "--hash-password") == 0 && argc == 2) {
            return print_password_hash();
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (settings_path.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    auto loaded = studio_server::load_settings(settings_path);
    if (!loaded.settings) {
        std::fprintf(stderr, "makeover-server: %s\n", loaded.error.c_str());
        return 1;
    }
    if (port >= 0)
        loaded.settings->port = port;
    const std::string address = loaded.settings->address;
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts

    raise_descriptor_limit();
    studio_server::ConfigServer server(std::move(*loaded.settings));
    // Another server on this port (or outbox) means this one must not start: its clients
    // would be split between the two.
    if (!server.bind())
        return 1;  // the log says why
    std::fprintf(stderr, "makeover-server: listening on http://%s:%d\n", address.c_str(),
                 server.port());
    auto watcher = stop_on_signal(server, signals);
    const bool served = server.listen();
    // Unblocks the watcher if the server ended on its own.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    return served ? 0 : 1;
}
