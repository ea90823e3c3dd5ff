// The three endpoints of the configuration server and relay.
#include <nlohmann/json.hpp>

#include "config_server.hpp"
#include "digest.hpp"
#include "identity.hpp"
#include "invitation.hpp"
#include "smtp_relay.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

// no-store keeps caches from replaying an answer that belongs to one request.
void answer_json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason) {
    answer_json(res, status, {{"status", "refused"}, {"reason", reason}});
}

// Whether an If-None-Match header names this ETag (weak comparison, "*" for any).
bool matches_etag(const std::string& if_none_match, const std::string& etag) {
    size_t start = 0;
    while (start < if_none_match.size()) {
        size_t end = if_none_match.find(',', start);
        if (end == std::string::npos)
            end = if_none_match.size();
        std::string tag = if_none_match.substr(start, end - start);
        const size_t first = tag.find_first_not_of(" \t");
        const size_t last = tag.find_last_not_of(" \t");
        // Trims blanks around the list item; an item of blanks alone becomes empty. From the
        // header W/"a", "b" the loop compares "a" and then "b", quotes included.
        tag = first == std::string::npos ? "" : tag.substr(first, last - first + 1);
        // The weak mark is removed from the header's tag only, so etag must be passed without one.
        if (tag.starts_with("W/"))
            tag.erase(0, 2);
        if (tag == "*" || tag == etag)
            return true;
        start = end + 1;
    }
    return false;
}

// The suffix match is case-sensitive: "a.PNG" is sent as application/octet-stream.
const char* content_type_of(const std::string& name) {
    if (name.ends_with(".png"))
        return "image/png";
    if (name.ends_with(".jpg") || name.ends_with(".jpeg"))
        return "image/jpeg";
    if (name.ends_with(".json"))
        return "application/json";
    return "application/octet-stream";
}

}  // namespace

// Checks run from the caller's identity to the store name to the document, and each failure ends
// the request with its own status. The clock is read once, so the identity check and the signed
// answer use the same time.
void ConfigServer::serve_config(const httplib::Request& req, httplib::Response& res) {
    const int64_t now = clock_();
    const auto identity = check_identity(req, settings_, now);
    if (!identity)
        return answer_json(res, 403, {{"error", "forbidden"}});
    if (!is_store_name(identity->store))
        return answer_json(res, 400, {{"error", "bad store"}});
    const auto found = documents_.document(identity->game_key, identity->store);
    if (!found.value) {
        // A missing document is an ordinary 404; only a failure to read one is logged and answered
        // 500.
        if (!found.missing)
            log(found.error);
        return answer_json(res, found.missing ? 404 : 500, {{"error", "no document"}});
    }
    const std::string ticks = std::to_string(now);
    res.set_header("resp_config_hash", found.value->hash);
    res.set_header("resp_ticks", ticks);
    // Covers the same ticks text and document hash as the two headers above, so a game that holds
    // the secret can recompute it and detect a changed answer. The secret itself is not sent.
    res.set_header("resp_security_hash",
                   security_hash(ticks, identity->game->secret, found.value->hash));
    res.set_header("Cache-Control", "no-store");
    res.set_content(found.value->body, "application/json");
}

// The route's pattern must capture the game key as group 1 and the file name as group 2.
void ConfigServer::serve_file(const httplib::Request& req, httplib::Response& res) {
    const std::string game_key = req.matches[1];
    const std::string name = req.matches[2];
    // Both names come from the URL, so they are checked before they are used to look up a file.
    if (!is_plain_file_name(game_key) || !is_plain_file_name(name)) {
        res.status = 400;
        return;
    }
    if (!settings_.games.contains(game_key)) {
        res.status = 404;
        return;
    }
    const auto found = documents_.file(game_key, name);
    if (!found.value) {
        if (!found.missing)
            log(found.error);
        res.status = found.missing ? 404 : 500;
        return;
    }
    res.set_header("ETag", found.value->etag);
    // no-cache lets a client keep its copy but makes it ask again before each use. Both headers
    // are set before the comparison, so a 304 carries them too.
    res.set_header("Cache-Control", "no-cache");
    if (matches_etag(req.get_header_value("If-None-Match"), found.value->etag)) {
        res.status = 304;
        return;
    }
    res.set_content(found.value->content, content_type_of(name));
}

// The order matters: the limiter counts only requests with a known identity and a valid address,
// and the message is on disk before delivery is tried, so a mail server failure does not lose it.
void ConfigServer::serve_emailer(const httplib::Request& req, httplib::Response& res) {
    const int64_t now = clock_();
    const auto identity = check_identity(req, settings_, now, {"req_email_address"});
    if (!identity)
        return refuse(res, 403, "forbidden");
    const std::string address = req.get_header_value("req_email_address");
    if (!is_valid_address(address))
        return refuse(res, 400, "invalid_address");
    // The line break separates the two parts of the key; without it, game "ab" with device "c" and
    // game "a" with device "bc" would share a counter. The address is passed without the game key,
    // so its limit spans all games.
    if (!limiter_.try_count(identity->game_key + "\n" + identity->device_id, address, now))
        return refuse(res, 429, "rate_limited");
    // read_relay accepts the sender only if is_valid_address does, so there is exactly one "@" to
    // cut at.
    const std::string domain = settings_.sender.substr(settings_.sender.find('@') + 1);
    const std::string message =
        compose_invitation({identity->game->name, identity->game->url, settings_.sender,
                            settings_.sender_name, address},
                           now, random_hex(16) + "@" + domain);
    const auto stored = outbox_.store(message);
    if (!stored) {
        log("cannot write to the outbox " + outbox_.folder().string());
        return refuse(res, 503, "unavailable");
    }
    // Without a mail server the stored file is the result, and "sent" means that it is in the
    // outbox.
    if (!settings_.smtp)
        return answer_json(res, 200, {{"status", "sent"}});
    // Delivery runs inside the request, so the game's answer waits for its outcome.
    const SmtpResult result = deliver_by_smtp(*settings_.smtp, settings_.sender, address, message);
    if (!result.delivered) {
        log("SMTP delivery failed, the message stays in the outbox: " + printable(result.error));
        // Still a 200, because the message has been accepted and stays in new/.
        return answer_json(res, 200, {{"status", "queued"}});
    }
    std::error_code ec;
    // With ec a failed removal does not throw, and the answer remains "sent" because delivery has
    // already succeeded.
    std::filesystem::remove(*stored, ec);
    answer_json(res, 200, {{"status", "sent"}});
}

}  // namespace studio_server
