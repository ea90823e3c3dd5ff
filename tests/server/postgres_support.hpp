// A PostgreSQL server of the test's own, as a studio runs one: made by initdb in a private
// folder and started by pg_ctl, reached through a Unix socket in that folder only (no port
// to collide with another run). initdb refuses to run as root, so under root the cluster
// belongs to the unprivileged user "nobody". Tests skip, saying why, where this cannot be had.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server_fixture.hpp"

namespace server_test {

class TemporaryPostgres {
  public:
    // A running server, or nullptr with `why` set.
    static std::unique_ptr<TemporaryPostgres> start(std::string& why) {
        const fs::path bin = binaries();
        if (bin.empty()) {
            why = "PostgreSQL's initdb and pg_ctl are not installed (Debian: postgresql)";
            return nullptr;
        }
        std::string prefix;
        uid_t owner = ::geteuid();
        gid_t group = ::getegid();
        if (owner == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || std::system("command -v runuser >/dev/null 2>&1") != 0) {
                why = "running as root without the user nobody or runuser for initdb";
                return nullptr;
            }
            owner = nobody->pw_uid;
            group = nobody->pw_gid;
            prefix = "runuser -u nobody -- ";
        }
        std::unique_ptr<TemporaryPostgres> pg(new TemporaryPostgres(bin, prefix));
        if (::chown(pg->root_.c_str(), owner, group) != 0) {
            why = "cannot hand the database folder to its owner";
            return nullptr;
        }
        const std::string data = pg->root_.string() + "/data";
        const std::string log = pg->root_.string() + "/postgres.log";
        if (pg->run("initdb -N -A trust -U makeover -E UTF8 --locale=C -D " + data) != 0) {
            why = "initdb failed (see " + log + ")";
            return nullptr;
        }
        // No TCP at all: a socket in the folder; no fsync, it is a test's throwaway cluster.
        if (pg->run("pg_ctl -w -t 30 -D " + data + " -l " + log +
                    " -o \"-c listen_addresses='' -k " + pg->root_.string() + " -F\" start") != 0) {
            why = "the PostgreSQL server did not start (see " + log + ")";
            return nullptr;
        }
        pg->started_ = true;
        return pg;
    }
    ~TemporaryPostgres() {
        if (started_)
            run("pg_ctl -w -D " + root_.string() + "/data -m immediate stop");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    TemporaryPostgres(const TemporaryPostgres&) = delete;
    TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

    // The libpq connection string of the server's "postgres" database.
    std::string connection() const {
        return "host=" + root_.string() + " user=makeover dbname=postgres";
    }

  private:
    TemporaryPostgres(fs::path bin, std::string prefix)
        : bin_(std::move(bin)), prefix_(std::move(prefix)) {
        std::string pattern = (fs::temp_directory_path() / "makeover-pg-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder");
        root_ = pattern;
    }
    // Runs one of PostgreSQL's programs as the cluster's owner; its exit status.
    int run(const std::string& command) const {
        const std::string line = prefix_ + (bin_ / "").string() + command + " >>" + root_.string() +
                                 "/commands.log 2>&1";
        return std::system(line.c_str());
    }
    // Debian keeps the server's programs off PATH, in /usr/lib/postgresql/<version>/bin.
    static fs::path binaries() {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
            if (fs::exists(entry.path() / "bin" / "initdb") &&
                fs::exists(entry.path() / "bin" / "pg_ctl"))
                found.push_back(entry.path() / "bin");
        std::sort(found.begin(), found.end());
        return found.empty() ? fs::path() : found.back();
    }

    fs::path bin_;
    std::string prefix_;
    fs::path root_;
    bool started_ = false;
};

}  // namespace server_test
