// GET /api/emailer: who may send, to which addresses, how often, and what the friend receives.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

#include "invitation.hpp"
#include "server_fixture.hpp"

namespace {

using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;
using server_test::StudioServer;

// Sends invitations through GET /api/emailer and checks the JSON answer together with what lands
// in the outbox or reaches a mail server. invite signs a request as the sample game and returns
// status and body as an Answer, which the tests compare with kSent, kQueued or refused(). Without
// SMTP settings the message file in the outbox is the result; with them the answer comes first and
// delivery follows, so those tests wait for SmtpListener or poll the outbox.
const GameKey kGame = server_test::sample_game;

// Status 0 with a null body stands for no reply at all.
struct Answer {
    int status = 0;
    nlohmann::json body;
};

Answer invite(StudioServer& server, const std::string& address,
              const std::string& device = "device-1") {
    auto headers = identity_headers(kGame, now_s());
    // The headers are a multimap, so emplace alone would add a second device id beside the one
    // from identity_headers.
    headers.erase("req_device_id");
    headers.emplace("req_device_id", device);
    headers.emplace("req_email_address", address);
    httplib::Client client(server.url());
    auto res = client.Get("/api/emailer", headers);
    if (!res)
        return {};
    // With exceptions off, a body that is not JSON becomes a discarded value, and the caller's
    // comparison fails instead of the parse throwing.
    return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
}

bool operator==(const Answer& a, const Answer& b) {
    return a.status == b.status && a.body == b.body;
}

// GoogleTest finds this by the argument's namespace, so it must stay beside Answer; a failed
// comparison then prints status and JSON instead of raw bytes.
void PrintTo(const Answer& a, std::ostream* out) {
    *out << a.status << " " << a.body.dump();
}

// The answer when no mail server is set; with one it is kQueued, since delivery is still to come.
const nlohmann::json kSent{{"status", "sent"}};
const nlohmann::json kQueued{{"status", "queued"}};

nlohmann::json refused(const std::string& reason) {
    return {{"status", "refused"}, {"reason", reason}};
}

TEST(EmailerApi, AnInvitationIsAWholeRfc5322MessageInTheOutbox) {
    StudioServer server({kGame});
    const int64_t before = now_s();
    const Answer answer = invite(server, "friend@example.org");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, kSent);
    const auto messages = server.outbox_messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    // Nothing is left in tmp once the finished message is in the outbox.
    EXPECT_TRUE(std::filesystem::is_empty(server.root() / "outbox" / "tmp"));

    // CRLF everywhere, no bare CR or LF, no line longer than 78 characters.
    size_t line_start = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '\n') {
            // A line feed at index 0 has no character before it, and i - 1 would wrap round.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(m[i - 1], '\r') << "bare LF at " << i;
            // The length leaves out the CRLF: for "ab\r\n" from index 0 the line feed is at 3, and
            // 3 - 1 - 0 gives 2.
            EXPECT_LE(i - 1 - line_start, 78u);
            line_start = i + 1;
        } else if (m[i] == '\r') {
            ASSERT_LT(i + 1, m.size());
            EXPECT_EQ(m[i + 1], '\n') << "bare CR at " << i;
        }
    }
    EXPECT_TRUE(m.ends_with("\r\n"));
    const size_t blank = m.find("\r\n\r\n");
    ASSERT_NE(blank, std::string::npos);
    // The header keeps the CRLF of its last line, so a search for a whole line also works there;
    // the body starts after all four characters of the break.
    const std::string header = m.substr(0, blank + 2), body = m.substr(blank + 4);
    bool dated = false;
    // The message was dated at some second between before and now, so each second in that span is
    // tried; a test that crosses a second boundary still passes.
    for (int64_t t = before; t <= server_test::now_s(); ++t)
        dated = dated || header.starts_with("Date: " + studio_server::rfc5322_date(t) + "\r\n");
    EXPECT_TRUE(dated) << header;
    const std::string id_line = "\r\nMessage-ID: <";
    const size_t id = header.find(id_line);
    ASSERT_NE(id, std::string::npos);
    // The id is 32 lowercase hex digits; the 22 characters after it are the domain with its @, the
    // closing bracket and the CRLF.
    const std::string message_id = header.substr(id + id_line.size(), 32);
    EXPECT_EQ(message_id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(header.substr(id + id_line.size() + 32, 22), "@studio.example.com>\r\n");
    EXPECT_NE(header.find("\r\nFrom: \"Makeover Studio\" <invite@studio.example.com>\r\n"),
              std::string::npos);
    EXPECT_NE(header.find("\r\nTo: <friend@example.org>\r\n"), std::string::npos);
    EXPECT_NE(header.find("\r\nSubject: You are invited to play Princess Makeover\r\n"),
              std::string::npos);
    EXPECT_NE(header.find("\r\nContent-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(body.find("Princess Makeover"), std::string::npos);
    EXPECT_NE(body.find("https://example.com/pm"), std::string::npos);
}

TEST(EmailerApi, AddressesThatCouldNotBeMailedSafelyAreRefused) {
    StudioServer server({kGame});
    // Among these are a domain without a dot, a comma that would name a second recipient, and a
    // local part outside ASCII, which needs SMTPUTF8. The last two are too long: 262 characters in
    // all, and 65 before the @ where SMTP allows 64.
    for (const std::string& bad : std::vector<std::string>{
             "no-at-sign", "two@@example.org", "a@b@example.org", "friend@localhost",
             "friend@example..org", "friend@-example.org", ".friend@example.org",
             "fr..iend@example.org", "friend @example.org", "friend@example.org\tBcc",
             "friend@example.org,other@example.org", "<friend@example.org>",
             "\"quoted\"@example.org", "fr\xc3\xa9nd@example.org", "friend@exa_mple.org",
             std::string(250, 'a') + "@example.org", std::string(65, 'a') + "@example.org"}) {
        const Answer answer = invite(server, bad);
        EXPECT_EQ(answer.status, 400) << bad;
        EXPECT_EQ(answer.body, refused("invalid_address")) << bad;
    }
    EXPECT_TRUE(server.outbox_messages().empty());
    // Underscores and capitals are fine before the @, though the underscore in exa_mple.org was
    // refused above.
    for (const std::string good : {"a.b+c@mail.example.org", "X_Y-Z@EXAMPLE.ORG"})
        EXPECT_EQ(invite(server, good).body, kSent) << good;
}

TEST(EmailerApi, ForgedRequestsSendNothing) {
    StudioServer server({kGame});
    // The request is signed for an hour ago and otherwise complete, so its age is what gets it
    // refused.
    auto headers = identity_headers(kGame, now_s() - 3600);
    headers.emplace("req_email_address", "friend@example.org");
    httplib::Client client(server.url());
    auto res = client.Get("/api/emailer", headers);
    EXPECT_EQ(res->status, 403);
    // Assigning replaces the whole set, so the time is good again and just the address is lacking.
    headers = identity_headers(kGame, now_s());  // no address at all
    EXPECT_EQ(client.Get("/api/emailer", headers)->status, 403);
    EXPECT_TRUE(server.outbox_messages().empty());
}

TEST(EmailerApi, InvitationsAreLimitedPerDeviceAndPerAddress) {
    StudioServer server({kGame}, [](nlohmann::json& s) {
        s["limits"] = {{"invitations_per_device", 5}, {"invitations_per_address", 3}};
    });
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(invite(server, "friend" + std::to_string(i) + "@example.org").body, kSent);
    // The sixth invitation from device-1 goes over its limit of 5, although friend9 has received
    // nothing yet.
    EXPECT_EQ(invite(server, "friend9@example.org"), (Answer{429, refused("rate_limited")}));
    EXPECT_EQ(invite(server, "friend9@example.org", "device-2").body, kSent);

    // The same friend, from ever new devices and in any case, three times a day at most.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(invite(server, "Friend9@Example.org", "other-" + std::to_string(i)).body, kSent);
    // friend9 has had three by now, one from device-2 and two under other capitals. The refused
    // try from device-1 did not count, or the last of those would have failed.
    EXPECT_EQ(invite(server, "friend9@example.org", "yet-another").body, refused("rate_limited"));
    // Five from device-1, one from device-2 and two from the other devices; refusals leave no
    // message.
    EXPECT_EQ(server.outbox_messages().size(), 8u);
}

// A tiny mail server on loopback for one delivery: answers every command of one SMTP session
// (or refuses the recipient) and keeps what it was sent.
class SmtpListener {
  public:
    explicit SmtpListener(bool refuse_recipient) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        // The port is left at 0, so the kernel picks a free one and getsockname reads it back.
        if (::bind(fd_, raw, length) != 0 || ::getsockname(fd_, raw, &length) != 0 ||
            ::listen(fd_, 4) != 0)
            throw std::runtime_error("SMTP listener cannot listen");
        port_ = ntohs(address.sin_port);
        // Started last, when the socket already listens: a client that connects before accept runs
        // waits in the backlog.
        thread_ = std::thread([this, refuse_recipient] { serve(refuse_recipient); });
    }
    // The shutdown comes before the join because on Linux it wakes an accept still waiting, so a
    // test in which nobody connected does not hang. The socket is closed once the thread no longer
    // uses it.
    ~SmtpListener() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    // Everything the client sent, commands and message.
    std::string received() {
        // Waits for the session to end, after which received_ can be read without a lock.
        thread_.join();
        // An idle thread takes the place of the joined one, because joining a thread twice throws
        // and the destructor joins as well.
        thread_ = std::thread([] {});
        return received_;
    }

  private:
    void serve(bool refuse_recipient) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
            return;
        auto say = [client](const std::string& line) {
            ::send(client, line.data(), line.size(), MSG_NOSIGNAL);
        };
        say("220 test.example ESMTP\r\n");
        bool in_data = false;
        // Bytes not yet dealt with. TCP may split or merge lines, so a command is taken only once
        // its CRLF is here: "MAIL FR" waits for the rest.
        std::string pending;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;) {
            received_.append(buffer, size_t(n));
            pending.append(buffer, size_t(n));
            // Stops at DATA, since what follows is message text and must not be read as commands.
            for (size_t end; !in_data && (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 2);
                // The hyphen in "250-" announces a further line; "250 " with a space ends the
                // reply.
                if (command.starts_with("EHLO"))
                    say("250-test.example\r\n250 8BITMIME\r\n");
                else if (command.starts_with("RCPT") && refuse_recipient)
                    say("550 no such user\r\n");
                else if (command.starts_with("DATA"))
                    say("354 go ahead\r\n"), in_data = true;
                else if (command.starts_with("QUIT"))
                    return say("221 bye\r\n"), void(::close(client));
                else
                    say("250 OK\r\n");
            }
            // A line with a lone dot ends the message. The search runs over all of pending, so a
            // mark split between two reads is still found, and its five characters are removed
            // with the text.
            if (in_data && pending.find("\r\n.\r\n") != std::string::npos) {
                in_data = false;
                pending.erase(0, pending.find("\r\n.\r\n") + 5);
                say("250 queued\r\n");
            }
        }
        ::close(client);
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string received_;
};

TEST(EmailerApi, WithAMailServerTheInvitationIsHandedOverBySmtp) {
    // Declared before the server and so destroyed after it: the listener outlives the server that
    // delivers to it.
    SmtpListener mail(false);
    StudioServer server({kGame}, [&](nlohmann::json& s) {
        s["relay"]["smtp"] = {{"url", mail.url()}, {"require_tls", false}, {"timeout_s", 10}};
    });
    // Delivery happens after the answer, off the request's path.
    EXPECT_EQ(invite(server, "friend@example.org").body, kQueued);
    // Blocks until the SMTP session is over, so the checks below see all of it without polling.
    const std::string session = mail.received();
    EXPECT_NE(session.find("MAIL FROM:<invite@studio.example.com>"), std::string::npos) << session;
    EXPECT_NE(session.find("RCPT TO:<friend@example.org>"), std::string::npos);
    EXPECT_NE(session.find("\r\nTo: <friend@example.org>\r\n"), std::string::npos);
    EXPECT_NE(session.find("Subject: You are invited to play Princess Makeover\r\n"),
              std::string::npos);
    // Delivered, so not kept.
    EXPECT_TRUE(server_test::eventually([&] { return server.outbox_messages().empty(); }));
}

TEST(EmailerApi, AMessageTheMailServerRefusesIsKeptInTheOutboxFailedFolder) {
    SmtpListener mail(true);
    StudioServer server({kGame}, [&](nlohmann::json& s) {
        s["relay"]["smtp"] = {{"url", mail.url()}, {"require_tls", false}, {"timeout_s", 10}};
    });
    EXPECT_EQ(invite(server, "friend@example.org").body, kQueued);
    // The move happens after the answer, so the test polls until the failed folder holds
    // something.
    ASSERT_TRUE(server_test::eventually([&] { return server.outbox_messages("failed").size(); }));
    const auto kept = server.outbox_messages("failed");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(server.outbox_messages().empty());
    EXPECT_NE(kept[0].find("To: <friend@example.org>\r\n"), std::string::npos);
    // A 550 is a permanent refusal: one failed attempt is logged, and the message is set aside
    // instead of waiting for another try.
    EXPECT_EQ(server.count_log("SMTP delivery failed"), 1u);
}

}  // namespace
