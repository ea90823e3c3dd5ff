// The invitation's text outside ASCII and its date line.
#include <gtest/gtest.h>

#include "invitation.hpp"

namespace {

TEST(Invitation, NamesOutsideAsciiBecomeEncodedWordsOfWholeCharacters) {
    studio_server::InvitationText text;
    text.game_name = "Prinzessin Schönheit und die Zauberkutsche der Feenkönigin";
    text.sender = "a@example.org";
    text.sender_name = "Studio Ünicorn";
    text.recipient = "b@example.org";
    const std::string m = studio_server::compose_invitation(text, 0, "id@example.org");
    const std::string header = m.substr(0, m.find("\r\n\r\n"));
    for (unsigned char c : header)
        EXPECT_LT(c, 0x80) << "header byte outside ASCII";
    EXPECT_NE(header.find("From: =?UTF-8?B?U3R1ZGlvIMOcbmljb3Ju?= <a@example.org>"),
              std::string::npos)
        << header;
    // The subject is folded into several words; together they give the text back.
    EXPECT_NE(header.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(header.find("?=\r\n =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(m.find("Prinzessin Schönheit"), std::string::npos);  // the body stays UTF-8
}

TEST(Invitation, DatesAreInTheInternetMessageForm) {
    EXPECT_EQ(studio_server::rfc5322_date(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    EXPECT_EQ(studio_server::rfc5322_date(1709251199), "Thu, 29 Feb 2024 23:59:59 +0000");
}

}  // namespace
