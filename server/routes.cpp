// The endpoints of the configuration server and relay.
#include <nlohmann/json.hpp>

#include "config_server.hpp"
#include "digest.hpp"
#include "identity.hpp"
#include "invitation.hpp"
#include "mail_address.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

// no-store keeps these answers, which depend on the single request, out of caches.
Response answer_json(int status, const nlohmann::json& body) {
    Response res;
    res.status = status;
    res.headers.set("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
    return res;
}

Response refuse(int status, const std::string& reason) {
    return answer_json(status, {{"status", "refused"}, {"reason", reason}});
}

Response status_only(int status) {
    Response res;
    res.status = status;
    res.set_content("{\"error\":" + std::to_string(status) + "}", "application/json");
    return res;
}

// Whether an If-None-Match header names this ETag (weak comparison, "*" for any).
bool matches_etag(const std::string& if_none_match, const std::string& etag) {
    size_t start = 0;
    while (start < if_none_match.size()) {
        size_t end = if_none_match.find(',', start);
        if (end == std::string::npos)
            end = if_none_match.size();
        // For the header W/"a", "b" the pieces are W/"a" and, once trimmed, "b"; the first is then
        // compared as "a".
        std::string tag = if_none_match.substr(start, end - start);
        const size_t first = tag.find_first_not_of(" \t");
        const size_t last = tag.find_last_not_of(" \t");
        tag = first == std::string::npos ? "" : tag.substr(first, last - first + 1);
        // The header's side alone loses its W/ mark, so etag has to be passed without one.
        if (tag.starts_with("W/"))
            tag.erase(0, 2);
        if (tag == "*" || tag == etag)
            return true;
        start = end + 1;
    }
    return false;
}

// Suffixes are compared case-sensitively: "a.PNG" falls through to application/octet-stream.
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

// Answers with the game's document for one store, plus headers with its hash and a second hash
// that takes in the game's secret. The clock is read once, so the time the identity is checked
// against is also the one sent back.
Response ConfigServer::serve_config(const Request& req) {
    const int64_t now = clock_();
    const auto identity = check_identity(req, settings_, now);
    if (!identity)
        return answer_json(403, {{"error", "forbidden"}});
    if (!is_store_name(identity->store))
        return answer_json(400, {{"error", "bad store"}});
    const auto found = documents_.document(identity->game_key, identity->store);
    if (!found.value) {
        // A missing document gives 404 and is not logged; a failure to read one is logged and
        // gives 500.
        if (!found.missing)
            log(found.error);
        return answer_json(found.missing ? 404 : 500, {{"error", "no document"}});
    }
    const std::string ticks = std::to_string(now);
    Response res;
    res.headers.add("resp_config_hash", found.value->hash);
    // resp_ticks has to be the very string passed to security_hash, or the two headers would not
    // agree.
    res.headers.add("resp_ticks", ticks);
    res.headers.add("resp_security_hash",
                    security_hash(ticks, identity->game->secret, found.value->hash));
    res.headers.add("Cache-Control", "no-store");
    res.set_content(found.value->body, "application/json");
    return res;
}

// /files/<game_key>/<name>. A Range header is ignored: the files are small, and one answer
// whole costs less than many pieces of it.
Response ConfigServer::serve_file(const Request& req) {
    // The path has to start with "/files/": with fewer than its 7 characters substr would throw.
    const std::string rest = req.path.substr(std::string("/files/").size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return status_only(404);
    const std::string game_key = rest.substr(0, slash);
    // Holds everything after the first slash, further slashes included, so the name check below
    // sees the whole remainder.
    const std::string name = rest.substr(slash + 1);
    if (!is_plain_file_name(game_key) || !is_plain_file_name(name))
        return status_only(400);
    if (!settings_.games.contains(game_key))
        return status_only(404);
    const auto found = documents_.file(game_key, name);
    if (!found.value) {
        if (!found.missing)
            log(found.error);
        return status_only(found.missing ? 404 : 500);
    }
    Response res;
    res.headers.add("ETag", found.value->etag);
    // no-cache lets a client keep its copy but makes it ask again before using it, which a
    // matching ETag settles with a 304 without a body.
    res.headers.add("Cache-Control", "no-cache");
    if (matches_etag(req.headers.joined("If-None-Match"), found.value->etag)) {
        res.status = 304;
        return res;
    }
    res.set_content(found.value->content, content_type_of(name));
    return res;
}

// The order matters: the checks of the request come first, so that a malformed one is not counted
// as an invitation; the limits come before anything is written; and the message is in the outbox
// before the caller hears of success.
Response ConfigServer::serve_emailer(const Request& req) {
    const int64_t now = clock_();
    const auto identity = check_identity(req, settings_, now, {"req_email_address"});
    if (!identity)
        return refuse(403, "forbidden");
    const auto mailbox = read_mailbox(req.headers.value("req_email_address"));
    if (!mailbox)
        return refuse(400, "invalid_address");
    // Having no mail server configured counts as not taking SMTPUTF8, so the address is refused
    // then too.
    if (mailbox->utf8_local_part && !(settings_.smtp && settings_.smtp->smtputf8)) {
        log("an address with a local part outside ASCII is refused: the mail server is not "
            "set to take SMTPUTF8 (relay.smtp.smtputf8)");
        return refuse(400, "invalid_address");
    }
    if (identity->device_id.size() > settings_.limits.max_device_id_bytes)
        return refuse(400, "invalid_device");
    // The limiter gets mailbox->counted, while the message goes to mailbox->address, so variants
    // of one address can share a count and still be written to as given.
    switch (limiter_.try_count(
        {identity->game_key, identity->device_id, mailbox->counted, req.client}, now)) {
        case Verdict::allowed:
            break;
        case Verdict::limited:
            return refuse(429, "rate_limited");
        case Verdict::unavailable:
            log("the rate-limit counters in Redis cannot be reached: invitations are refused");
            return refuse(503, "unavailable");
    }
    const std::string domain = settings_.sender.substr(settings_.sender.find('@') + 1);
    const std::string message =
        compose_invitation({identity->game->name, identity->game->url, settings_.sender,
                            settings_.sender_name, mailbox->address},
                           now, random_hex(16) + "@" + domain);
    if (!outbox_.store(message)) {
        log("cannot write to the outbox " + outbox_.folder().string());
        return refuse(503, "unavailable");
    }
    if (!delivery_)
        return answer_json(200, {{"status", "sent"}});  // the outbox is where it goes
    // Waking comes after the store, so the message is already in the outbox when the worker looks.
    delivery_->wake();
    return answer_json(200, {{"status", "queued"}});
}

}  // namespace studio_server
