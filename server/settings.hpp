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
#include <vector>

#include "peer_address.hpp"

namespace studio_server {

struct GameEntry {
    std::string secret;  // shared with the game's build; never logged
    std::string name;    // the game's name in invitations
    std::string url;     // where an invited friend finds the game (may be empty)
    // The analytics property its builds send hits for ("UA-51234876-3"); empty: none.
    std::string ga_property_id;
};

// Hand-over of invitations to a mail server; without it they stay in the outbox.
struct SmtpSettings {
    std::string url;  // "smtp://host:port" or "smtps://host:port"
    std::string username, password;
    bool require_tls = true;  // STARTTLS on smtp:// (smtps:// is TLS throughout)
    bool smtputf8 = false;    // the server takes addresses with a UTF-8 local part (RFC 6531)
    long timeout_s = 20;
};

// How the delivery worker retries a message the mail server did not take.
struct DeliverySettings {
    double retry_initial_s = 30;  // doubled after each failure
    double retry_max_s = 3600;
    int64_t give_up_after_s = 172800;  // then the message moves to failed/
};

// Rate-limit counters shared by every instance; without it each keeps its own in memory.
struct RedisSettings {
    std::string address = "127.0.0.1";
    int port = 6379;
    std::string password;  // never logged
    long timeout_ms = 250;
    std::string prefix = "makeover:";
};

// The studio's own analytics: where hits are kept, for how long, how they are written, and the
// dashboard's password (a hash of it: see password_hash.hpp).
struct AnalyticsSettings {
    std::filesystem::path database;  // the SQLite file; by default beside the outbox
    std::string postgres;            // a libpq connection string; when set, used instead
    int64_t retention_days = 180;    // older hits go in the daily purge
    size_t batch_hits = 300;         // hits written in one transaction at most
    long flush_ms = 100;             // how long a hit waits for its batch at most
    size_t queue_hits = 20000;       // waiting hits past which new ones are shed
    size_t max_hit_bytes = 8192;     // one hit's query or body
    size_t hits_per_peer = 1000;     // per caller's address in each window
    int64_t peer_window_s = 60;
    std::string dashboard_password;  // "pbkdf2-sha256$<iterations>$<salt>$<hash>"; empty: off
    int64_t session_hours = 12;      // how long a dashboard login holds
    size_t logins_per_peer = 10;     // login attempts per caller's address in each window
    size_t logins_total = 100;       // login attempts from anyone in each window
    int64_t login_window_s = 600;
    size_t max_export_hits = 200000;  // one client's export holds at most this many hits
};

struct Limits {
    int64_t ticks_window_s = 600;  // how far a request's clock may be from ours
    // Invitations: per device, per address (its "+tag" folded away), per caller's network
    // address and per game key, each in a window of its own.
    size_t invitations_per_device = 5;
    int64_t device_window_s = 3600;
    size_t invitations_per_address = 3;
    int64_t address_window_s = 86400;
    size_t invitations_per_peer = 30;
    int64_t peer_window_s = 3600;
    size_t invitations_per_game = 10000;
    int64_t game_window_s = 3600;
    size_t max_device_id_bytes = 128;
    size_t max_tracked = 100000;  // counters kept in memory; the nearest to expiry go first
    // Requests.
    size_t max_request_line_bytes = 8192;
    size_t max_header_bytes = 16384;  // all request header lines together
    size_t max_headers = 64;
    size_t max_body_bytes = 65536;
    double request_timeout_s = 10;  // a whole request, first byte to last
    double keep_alive_timeout_s = 5;
    double write_timeout_s = 10;
    size_t keep_alive_requests = 1000;
    size_t max_connections = 10000;
    int backlog = 4096;
    // Documents.
    size_t max_file_bytes = size_t{8} << 20;
    long document_check_ms = 1000;  // how often a document or file is checked for a change
};

struct Settings {
    std::string address = "127.0.0.1";
    int port = 8470;              // 0: any free port
    size_t threads = 0;           // event threads; 0: one per processor (at most 8)
    size_t blocking_threads = 8;  // for invitations (the outbox's disk, Redis)
    // Where the game reaches this server ("https://config.example.com"); a document's
    // resource address that is a bare path ("/files/...") is served under it. Empty: this
    // instance's own address and port.
    std::string public_url;
    std::vector<Network> trusted_proxies;  // whose "X-Forwarded-For" is believed
    std::optional<RedisSettings> redis;
    std::filesystem::path documents;
    std::map<std::string, GameEntry> games;  // by game key
    std::string sender;                      // the relay's From address
    std::string sender_name;
    std::filesystem::path outbox;
    std::optional<SmtpSettings> smtp;
    DeliverySettings delivery;
    AnalyticsSettings analytics;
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
