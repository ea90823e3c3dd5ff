// Invitations leave the request's path once they are whole in the outbox: a delivery worker
// hands them to the mail server (a real one, aiosmtpd, as a studio might run it), retries with
// a back-off, and carries internationalised addresses when the mail server can.
#include <gtest/gtest.h>

#include "process_support.hpp"

namespace {

namespace fs = std::filesystem;

using server_test::Child;
using server_test::eventually;
using server_test::GameKey;
using server_test::identity_headers;
using server_test::now_s;
using server_test::StudioServer;

const GameKey kGame = server_test::sample_game;
using Clock = std::chrono::steady_clock;

// aiosmtpd on a loopback port, keeping what it receives in a maildir (with the envelope in
// its X-MailFrom and X-RcptTo lines).
class MailServer {
  public:
    MailServer(const fs::path& folder, int port, bool smtputf8) : folder_(folder / "received") {
        std::vector<std::string> argv{
            "/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(port)};
        if (smtputf8)
            argv.push_back("--smtputf8");
        for (const char* a : {"-c", "aiosmtpd.handlers.Mailbox"})
            argv.push_back(a);
        argv.push_back(folder_.string());
        child_ = std::make_unique<Child>(argv, folder / "aiosmtpd.log");
        if (!server_test::accepts(port))
            throw std::runtime_error("aiosmtpd did not start (python3-aiosmtpd)");
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        if (fs::exists(folder_ / "new"))
            for (const auto& e : fs::directory_iterator(folder_ / "new"))
                out.push_back(server_test::read_file(e.path()));
        return out;
    }

  private:
    fs::path folder_;
    std::unique_ptr<Child> child_;
};

struct Answer {
    int status = 0;
    std::string body;
    double seconds = 0;
};

Answer invite(StudioServer& server, const std::string& address) {
    auto headers = identity_headers(kGame, now_s());
    headers.emplace("req_email_address", address);
    httplib::Client client(server.url());
    client.set_read_timeout(30);
    const auto start = Clock::now();
    auto res = client.Get("/api/emailer", headers);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    return res ? Answer{res->status, res->body, took} : Answer{0, "", took};
}

const std::string kQueued = R"({"status":"queued"})";

auto smtp_on(int port, bool smtputf8 = false) {
    return [port, smtputf8](nlohmann::json& s) {
        s["relay"]["smtp"] = {{"url", "smtp://127.0.0.1:" + std::to_string(port)},
                              {"require_tls", false},
                              {"smtputf8", smtputf8},
                              {"timeout_s", 3}};
        s["relay"]["delivery"] = {{"retry_initial_s", 0.2}, {"retry_max_s", 0.4}};
    };
}

TEST(Delivery, AMailServerThatNeverAnswersHoldsUpNoRequest) {
    // Accepts connections (the kernel does, into the backlog) and never says a word.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(silent, 16), 0);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    StudioServer server({kGame}, smtp_on(ntohs(address.sin_port)));
    server.write(kGame.key + "/config.json", "{}");

    for (int i = 0; i < 3; ++i) {
        const Answer answer = invite(server, "friend" + std::to_string(i) + "@example.org");
        EXPECT_EQ(answer.body, kQueued);
        EXPECT_LT(answer.seconds, 1.0);
    }
    httplib::Client client(server.url());
    const auto start = Clock::now();
    auto res = client.Get("/api/config", identity_headers(kGame, now_s()));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
    // The delivery timed out; the messages wait for the next try.
    EXPECT_TRUE(eventually([&] { return server.count_log("stays in the outbox") > 0; }, 10));
    EXPECT_EQ(server.outbox_messages().size(), 3u);
    ::close(silent);
}

TEST(Delivery, WhatAKilledWriterLeftInTmpIsRemovedAtStart) {
    std::string pattern = (fs::temp_directory_path() / "studio-outbox-XXXXXX").string();
    const fs::path outbox = ::mkdtemp(pattern.data());
    fs::create_directories(outbox / "tmp");
    fs::create_directories(outbox / "new");
    std::ofstream(outbox / "tmp" / "1700000000.M1P1Q1.host") << "Date: half a mess";
    std::ofstream(outbox / "new" / "1700000000.M2P1Q2.host") << "To: <a@example.org>\r\n\r\n";
    {
        StudioServer server({kGame}, [&](nlohmann::json& s) { s["relay"]["outbox"] = outbox; });
        EXPECT_TRUE(fs::is_empty(outbox / "tmp"));
        EXPECT_FALSE(fs::is_empty(outbox / "new"));  // whole messages stay
    }
    fs::remove_all(outbox);
}

TEST(Delivery, AFailedDeliveryIsTriedAgainUntilTheMailServerTakesIt) {
    const int port = server_test::free_port();
    StudioServer server({kGame}, smtp_on(port));
    EXPECT_EQ(invite(server, "friend@example.org").body, kQueued);
    ASSERT_TRUE(eventually([&] { return server.count_log("stays in the outbox") >= 2; }));
    EXPECT_EQ(server.outbox_messages().size(), 1u);

    MailServer mail(server.root(), port, false);
    ASSERT_TRUE(eventually([&] { return mail.messages().size() == 1; }));
    EXPECT_NE(mail.messages()[0].find("X-RcptTo: friend@example.org"), std::string::npos);
    EXPECT_TRUE(eventually([&] { return server.outbox_messages().empty(); }));
    // The log goes through a buffer: its line may follow the message's removal.
    EXPECT_TRUE(eventually([&] { return server.count_log("delivered ") >= 1; }));
    EXPECT_EQ(server.count_log("delivered "), 1u);
}

TEST(Delivery, InternationalAddressesGoOutWhenTheMailServerCanCarryThem) {
    const std::string utf8_local =
        "\xc3\xa9l\xc3\xa8ve@\xc3\xa9"
        "cole.example";  // élève@école
    const std::string idn_domain =
        "friend@b\xc3\xbc"
        "cher.example";  // bücher
    {
        // SMTPUTF8: the local part as typed, the domain in punycode.
        const int port = server_test::free_port();
        StudioServer server({kGame}, smtp_on(port, true));
        MailServer mail(server.root(), port, true);
        EXPECT_EQ(invite(server, utf8_local).body, kQueued);
        ASSERT_TRUE(eventually([&] { return mail.messages().size() == 1; }));
        const std::string m = mail.messages()[0];
        EXPECT_NE(m.find("To: <\xc3\xa9l\xc3\xa8ve@xn--cole-9oa.example>"), std::string::npos) << m;
        // The mail server keeps the envelope's recipient as an encoded word.
        EXPECT_NE(m.find("X-RcptTo: =?utf-8?q?=C3=A9l=C3=A8ve=40xn--cole-9oa"), std::string::npos)
            << m;
    }
    {
        // Without it: a domain outside ASCII still goes (as punycode), a local part cannot.
        const int port = server_test::free_port();
        StudioServer server({kGame}, smtp_on(port, false));
        MailServer mail(server.root(), port, false);
        const Answer refused = invite(server, utf8_local);
        EXPECT_EQ(refused.status, 400);
        EXPECT_EQ(refused.body, R"({"reason":"invalid_address","status":"refused"})");
        EXPECT_EQ(server.count_log("SMTPUTF8"), 1u);
        EXPECT_EQ(invite(server, idn_domain).body, kQueued);
        ASSERT_TRUE(eventually([&] { return mail.messages().size() == 1; }));
        const std::string m = mail.messages()[0];
        EXPECT_NE(m.find("X-RcptTo: friend@xn--bcher-kva.example"), std::string::npos) << m;
        EXPECT_NE(m.find("To: <friend@xn--bcher-kva.example>"), std::string::npos) << m;
    }
}

}  // namespace
