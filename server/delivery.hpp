// The delivery worker: one thread that hands the outbox's messages to the studio's mail server,
// off the request path. A message leaves new/ once delivered (it is deleted: no copy of a
// friend's address is kept) or set aside in failed/ when the server refused it for good or it
// could not be delivered for too long. When the server cannot be reached, every message waits
// and the next try comes after a back-off that doubles up to its maximum.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "outbox.hpp"
#include "settings.hpp"

namespace studio_server {

class DeliveryWorker {
  public:
    using Log = std::function<void(const std::string&)>;

    DeliveryWorker(Outbox& outbox, SmtpSettings smtp, DeliverySettings delivery, std::string sender,
                   Log log);
    ~DeliveryWorker();
    DeliveryWorker(const DeliveryWorker&) = delete;
    DeliveryWorker& operator=(const DeliveryWorker&) = delete;

    // Starts the thread, which first delivers what new/ already holds.
    void start();
    // A message is waiting: deliver it now unless the worker is backing off.
    void wake();
    // Ends a delivery under way and joins the thread.
    void stop();

  private:
    using Clock = std::chrono::steady_clock;
    void run();
    // Delivers what is due; false when the mail server could not take messages now.
    bool deliver_waiting();

    Outbox& outbox_;
    SmtpSettings smtp_;
    DeliverySettings delivery_;
    std::string sender_;
    Log log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = true;
    std::atomic<bool> stopping_{false};
    double backoff_s_ = 0;
    std::thread thread_;
};

}  // namespace studio_server
