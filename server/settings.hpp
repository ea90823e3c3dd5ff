// The server's settings, read from one JSON file: where it listens, each game key with its
// secret, the documents folder, the relay's sender, delivery and limits. Secrets live only in
// this file, never on the command line or in the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace studio_server {

struct GameEntry {
    std::string secret;  // shared with the game's build; never logged
    std::string name;    // the game's name in invitations
    std::string url;     // where an invited friend finds the game (may be empty)
};

// Hand-over of invitations to a mail server; without it they stay in the outbox.
struct SmtpSettings {
    std::string url;  // "smtp://host:port" or "smtps://host:port"
    std::string username, password;
    bool require_tls = true;  // STARTTLS on smtp:// (smtps:// is TLS throughout)
    long timeout_s = 20;
};

struct Limits {
    int64_t ticks_window_s = 600;  // how far a request's clock may be from ours
    size_t invitations_per_device = 5;
    int64_t device_window_s = 3600;
    size_t invitations_per_address = 3;
    int64_t address_window_s = 86400;
    size_t max_tracked = 100000;      // devices and addresses remembered per limit
    size_t max_header_bytes = 16384;  // all request header names and values together
    size_t max_headers = 64;
    size_t max_file_bytes = size_t{8} << 20;
    size_t keep_alive_requests = 1000;
    long keep_alive_timeout_s = 5;
    long read_timeout_s = 5, write_timeout_s = 5;
};

struct Settings {
    std::string address = "127.0.0.1";
    int port = 8470;     // 0: any free port
    size_t threads = 0;  // 0: one per processor, at least 8
    std::filesystem::path documents;
    std::map<std::string, GameEntry> games;  // by game key
    std::string sender;                      // the relay's From address
    std::string sender_name;
    std::filesystem::path outbox;
    std::optional<SmtpSettings> smtp;
    Limits limits;
};

struct SettingsLoad {
    std::optional<Settings> settings;
    std::string error;  // why the file cannot be used (never quotes a secret)
};

// Relative folders are taken from the settings file's own folder.
SettingsLoad load_settings(const std::filesystem::path& file);
SettingsLoad parse_settings(const std::string& text, const std::filesystem::path& base_dir);

}  // namespace studio_server
