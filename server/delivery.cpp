/*
 * Sends the messages waiting in the outbox by SMTP on a thread of its own. run() calls
 * deliver_waiting() for a pass over the files, and a pass cut short by a temporary failure makes
 * it back off, for longer each time up to a limit. A message is removed once delivered, or set
 * aside when it is refused, too old or without a recipient. wake() and stop() reach the thread
 * through flags and a condition variable.
 */
#include "delivery.hpp"

#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>

#include "smtp_relay.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

std::optional<std::string> read_message(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The envelope recipient: the address of the message's own "To: <...>" line, which the relay
// wrote.
std::string recipient_of(const std::string& message) {
    // The leading line break ties the mark to the start of a line, so "Reply-To: <" does not
    // match.
    const std::string mark = "\r\nTo: <";
    const size_t start = message.find(mark);
    const size_t header_end = message.find("\r\n\r\n");
    // A match after the blank line is body text, not a header.
    if (start == std::string::npos || start > header_end)
        return {};
    const size_t end = message.find(">\r\n", start);
    return end == std::string::npos
               ? std::string()
               : message.substr(start + mark.size(), end - start - mark.size());
}

int64_t age_s(const std::filesystem::path& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    // A time that cannot be read counts as age 0, so the message is still tried and not given up.
    if (ec)
        return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::filesystem::file_time_type::clock::now() - written)
        .count();
}

}  // namespace

DeliveryWorker::DeliveryWorker(Outbox& outbox, SmtpSettings smtp, DeliverySettings delivery,
                               std::string sender, Log log)
    : outbox_(outbox),
      smtp_(std::move(smtp)),
      delivery_(delivery),
      sender_(std::move(sender)),
      log_(std::move(log)) {}

DeliveryWorker::~DeliveryWorker() {
    stop();
}

void DeliveryWorker::start() {
    // A second call while the thread runs does nothing; assigning to a joinable std::thread would
    // end the program.
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void DeliveryWorker::wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    wake_.notify_one();
}

void DeliveryWorker::stop() {
    {
        // Set under the lock, so the thread cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    // After an earlier stop() there is nothing left to join, so the destructor may call it again.
    if (thread_.joinable())
        thread_.join();
}

void DeliveryWorker::run() {
    auto next_try = Clock::now();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // While backing off, new messages wait for the next try with the others.
            wake_.wait_until(lock, next_try, [this, &next_try] {
                return stopping_ || (woken_ && Clock::now() >= next_try);
            });
            if (stopping_)
                return;
            woken_ = false;
        }
        if (deliver_waiting()) {
            backoff_s_ = 0;
            next_try = Clock::now();
            continue;
        }
        // With 10 s at first and 60 s at most, failed passes in a row pause for 10, 20, 40, 60 and
        // 60 s.
        backoff_s_ = backoff_s_ == 0 ? delivery_.retry_initial_s
                                     : std::min(backoff_s_ * 2, delivery_.retry_max_s);
        next_try = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(backoff_s_));
        std::lock_guard lock(mutex_);
        woken_ = true;  // try again when the back-off is over
    }
}

bool DeliveryWorker::deliver_waiting() {
    for (const auto& path : outbox_.waiting()) {
        // True here only means that no back-off is wanted; run() tests stopping_ next and ends.
        if (stopping_)
            return true;
        const auto message = read_message(path);
        if (!message)
            continue;  // gone meanwhile
        const std::string name = path.filename().string();
        const std::string recipient = recipient_of(*message);
        if (recipient.empty() || age_s(path) > delivery_.give_up_after_s) {
            log_("delivery given up, the message is set aside in failed/: " + printable(name));
            outbox_.set_aside(path);
            continue;
        }
        const SmtpResult result = deliver_by_smtp(smtp_, sender_, recipient, *message, stopping_);
        if (result.delivered) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            log_("delivered " + printable(name));
            continue;
        }
        // Comes before the failure is judged, so an attempt cut off by stop() leaves the message
        // in the outbox, neither logged as failed nor set aside.
        if (stopping_)
            return true;
        if (result.refused) {
            log_("SMTP delivery failed, the message is set aside in failed/: " +
                 printable(result.error));
            outbox_.set_aside(path);
            continue;
        }
        log_("SMTP delivery failed, the message stays in the outbox for a later try: " +
             printable(result.error));
        // Ends the pass: the messages after this one wait, untried, until the back-off is over.
        return false;
    }
    return true;
}

}  // namespace studio_server
