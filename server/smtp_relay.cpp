/*
 * Hands one message to a mail server through libcurl and waits for the outcome. libcurl pulls the
 * text through read_message and polls check_stop, so a stopping server can end a transfer under
 * way. The result tells delivered, refused for good, or failed in a way worth another try; the
 * last two are told apart by the reply code and the curl error together.
 */
#include "smtp_relay.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace studio_server {

namespace {

// Refers to the message without copying it, so the message has to outlive the transfer.
struct Upload {
    const std::string& data;
    size_t sent = 0;
};

size_t read_message(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    // With a 16384-byte buffer, 40000 bytes go out as 16384, 16384 and 7232; the next call returns
    // 0, which tells libcurl the message is complete.
    const size_t n = std::min(size * count, upload->data.size() - upload->sent);
    std::memcpy(buffer, upload->data.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

// Ends the transfer when the server is stopping.
int check_stop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

SmtpResult deliver_by_smtp(const SmtpSettings& smtp, const std::string& sender,
                           const std::string& recipient, const std::string& message,
                           const std::atomic<bool>& stop) {
    std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
    if (!easy)
        return {false, false, "cannot start libcurl"};
    const std::string recipient_path = "<" + recipient + ">";
    std::unique_ptr<curl_slist, ListCleanup> recipients(
        curl_slist_append(nullptr, recipient_path.c_str()));
    if (!recipients)
        return {false, false, "out of memory"};
    const std::string from = "<" + sender + ">";
    Upload upload{message};
    char error[CURL_ERROR_SIZE] = {};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, smtp.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl keeps the pointer to this list rather than a copy, so recipients has to live until
    // the transfer is over.
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &read_message);
    curl_easy_setopt(e, CURLOPT_READDATA, &upload);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, smtp.timeout_s);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
    // Progress calls are off by default, and check_stop would then not be called.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &check_stop);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    if (smtp.url.starts_with("smtp://"))
        curl_easy_setopt(e, CURLOPT_USE_SSL,
                         long(smtp.require_tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (!smtp.username.empty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, smtp.username.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, smtp.password.c_str());
    }
    const CURLcode result = curl_easy_perform(e);
    if (result == CURLE_OK)
        return {true, false, {}};
    // Stays 0 when no reply came, so a failed connection counts as worth a retry. A 550 can make
    // refused true; a 451 leaves it false.
    long reply = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &reply);
    // A 5xx reply to the message itself; a refused login or TLS is the settings' fault and
    // is retried once they are mended.
    const bool refused = reply >= 500 && reply < 600 && result != CURLE_LOGIN_DENIED &&
                         result != CURLE_USE_SSL_FAILED;
    return {false, refused, error[0] ? error : curl_easy_strerror(result)};
}

}  // namespace studio_server
