/*
 * Builds an invitation mail as one string: header lines, an empty line, then paragraphs wrapped to
 * short lines. Names outside ASCII become base64 encoded words in the header, while the body
 * carries the same text as plain UTF-8. The helpers keep no state, so the result depends only on
 * the arguments, the time among them.
 */
#include "invitation.hpp"

#include <cstdio>
#include <ctime>
#include <vector>

namespace studio_server {

namespace {

constexpr size_t max_line = 76;  // well inside RFC 5322's 78

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Packs three bytes into 24 bits and cuts them into four 6-bit table indexes, with "=" where input
// ran out. "Hi" is 0x48 0x69, so n is 0x486900, the indexes are 18, 6 and 36, and the result is
// "SGk=".
std::string base64(std::string_view data) {
    static constexpr char table[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        // The cast to unsigned char matters where char is signed: a byte from 0x80 up would
        // otherwise spread its sign over the other bits of n.
        uint32_t n = uint32_t(static_cast<unsigned char>(data[i])) << 16;
        if (i + 1 < data.size())
            n |= uint32_t(static_cast<unsigned char>(data[i + 1])) << 8;
        if (i + 2 < data.size())
            n |= static_cast<unsigned char>(data[i + 2]);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < data.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? table[n & 63] : '=';
    }
    return out;
}

// Header text outside ASCII as RFC 2047 encoded words of whole characters, one per folded line.
std::string encoded_words(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size()) {
            size_t next = end + 1;
            // Steps over continuation bytes (10xxxxxx), so next lands on the start of a character
            // and no character is split between two words.
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xc0) == 0x80)
                ++next;
            // 45 bytes make 60 base64 characters, and the 12 around them give 72, within RFC
            // 2047's 75. Thirty two-byte letters split into words of 44 and 16 bytes, since a 23rd
            // letter would reach 46.
            if (next - start > 45)
                break;
            end = next;
        }
        // Without this, start would stay where it is and the outer loop would never end.
        if (end == start)
            end = text.size();  // a broken sequence longer than one word: keep it whole
        // Readers drop the white space between neighbouring encoded words, so the fold adds no gap
        // to the name shown.
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

std::string header_text(std::string_view text) {
    return is_ascii(text) ? std::string(text) : encoded_words(text);
}

// A display name: a quoted string in ASCII, else encoded words.
std::string display_name(std::string_view name) {
    if (!is_ascii(name))
        return encoded_words(name);
    std::string out = "\"";
    for (char c : name) {
        // A bare quote would end the quoted string early, and a bare backslash would escape
        // whatever follows it.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Words wrapped into lines of at most max_line bytes (a longer word stands alone).
std::vector<std::string> wrap(std::string_view paragraph) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos)
            end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        // The 1 is the joining space: after 70 bytes a word of 5 still fits (76), a word of 6
        // starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > max_line) {
            lines.push_back(line);
            line.clear();
        }
        // Doubled spaces give empty words; skipping them leaves a single space between words.
        if (!word.empty()) {
            if (!line.empty())
                line += ' ';
            line += word;
        }
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

// Uses its own English names because strftime's would follow the locale. tm_mon counts from 0 and
// tm_year from 1900.
std::string rfc5322_date(int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000",
                  days[utc.tm_wday % 7], utc.tm_mday, months[utc.tm_mon % 12], utc.tm_year + 1900,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

std::string compose_invitation(const InvitationText& text, int64_t now,
                               const std::string& message_id) {
    const std::string crlf = "\r\n";
    std::string m;
    m += "Date: " + rfc5322_date(now) + crlf;
    m += "From: " + (text.sender_name.empty() ? "" : display_name(text.sender_name) + " ") + "<" +
         text.sender + ">" + crlf;
    m += "To: <" + text.recipient + ">" + crlf;
    // The prefix and the name are encoded together, so one character outside ASCII turns the whole
    // subject into encoded words.
    m += "Subject: " + header_text("You are invited to play " + text.game_name) + crlf;
    m += "Message-ID: <" + message_id + ">" + crlf;
    m += "MIME-Version: 1.0" + crlf;
    m += "Content-Type: text/plain; charset=UTF-8" + crlf;
    m += "Content-Transfer-Encoding: 8bit" + crlf;
    // Asks automatic responders not to reply to this message (RFC 3834).
    m += "Auto-Submitted: auto-generated" + crlf;
    m += crlf;
    std::vector<std::string> paragraphs{
        "Hello!",
        "A friend of yours is playing " + text.game_name + " and would like you to play it too.",
    };
    // wrap never cuts a word, so a link longer than a line stays in one piece.
    if (!text.game_url.empty())
        paragraphs.push_back("You can find " + text.game_name + " here: " + text.game_url);
    paragraphs.push_back(
        "You receive this message because your friend entered your address "
        "in the game. Nothing else will be sent to you unless a friend "
        "invites you again.");
    // The empty line goes between paragraphs only, so the message ends right after its last text
    // line.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            m += crlf;
        for (const auto& line : wrap(paragraphs[i]))
            m += line + crlf;
    }
    return m;
}

}  // namespace studio_server
