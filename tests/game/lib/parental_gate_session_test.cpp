// The gate's rules: questions in words with factors 3 to 9 and two-digit answers, a keypad of the
// ten digits shuffled for each opening, the entry, wrong answers and the third one that closes
// it; and the measure of a child tapping at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/random.hpp"
#include "game/lib/parental_gate_session.hpp"

namespace makeover {
namespace {

using Outcome = GateSession::Outcome;

// Types `text` on the keypad as a grown-up would: each digit's key, then OK when asked.
Outcome type(GateSession& session, const std::string& text, bool ok = true) {
    for (char c : text)
        session.press_digit(c - '0');
    return ok ? session.press_ok() : Outcome::typing;
}

std::string wrong_answer(const GateSession& session) {
    return std::to_string(session.answer() == 81 ? 80 : session.answer() + 1);
}

TEST(GateSession, AsksAMultiplicationInWordsWithATwoDigitAnswer) {
    EXPECT_EQ(number_in_words(3), "three");
    EXPECT_EQ(number_in_words(7), "seven");
    EXPECT_EQ(number_in_words(9), "nine");
    engine::Random random(11);
    std::set<int> factors;
    for (int i = 0; i < 2000; ++i) {
        GateSession session(random);
        const int a = session.first_factor(), b = session.second_factor();
        ASSERT_GE(std::min(a, b), 3);
        ASSERT_LE(std::max(a, b), 9);
        ASSERT_GE(session.answer(), 10) << a << " x " << b;
        EXPECT_EQ(session.question(),
                  "What is " + number_in_words(a) + " times " + number_in_words(b) + "?");
        factors.insert(a);
        factors.insert(b);
    }
    EXPECT_EQ(factors, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
}

TEST(GateSession, ShufflesTheKeypadForEachOpening) {
    engine::Random random(5);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) {
        GateSession session(random);
        std::vector<int> order(session.keypad().begin(), session.keypad().end());
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        orders.insert(order);
    }
    EXPECT_GE(orders.size(), 49u);
    // A key is found by its place: the digit keys in reading order, then delete and OK.
    GateSession session(random);
    session.press_key(3);
    EXPECT_EQ(session.entry(), std::to_string(session.keypad()[3]));
    session.press_key(GateSession::delete_key);
    EXPECT_EQ(session.entry(), "");
}

TEST(GateSession, TakesTheEntryAndJudgesItOnOk) {
    engine::Random random(3);
    GateSession session(random);
    EXPECT_EQ(session.press_ok(), Outcome::typing);  // nothing entered, nothing judged
    EXPECT_EQ(type(session, "1234", false), Outcome::typing);
    EXPECT_EQ(session.entry(), "123");  // three digits at most
    session.press_delete();
    EXPECT_EQ(session.entry(), "12");
    session.press_delete();
    session.press_delete();
    session.press_delete();
    EXPECT_EQ(session.entry(), "");
    // A leading zero is another answer.
    const std::string answer = std::to_string(session.answer());
    EXPECT_EQ(type(session, "0" + answer), Outcome::wrong);
    EXPECT_EQ(session.entry(), "");
    EXPECT_EQ(session.wrong_answers(), 1);
    EXPECT_EQ(type(session, std::to_string(session.answer())), Outcome::passed);
}

TEST(GateSession, TheThirdWrongAnswerFailsAndEachOneDrawsANewQuestion) {
    engine::Random random(8);
    GateSession session(random);
    int changed = 0;
    for (int i = 1; i <= 2; ++i) {
        const std::string before = session.question();
        EXPECT_EQ(type(session, wrong_answer(session)), Outcome::wrong);
        EXPECT_EQ(session.wrong_answers(), i);
        changed += session.question() != before;
    }
    EXPECT_GE(changed, 1);  // a new draw may repeat the question, not twice running here
    EXPECT_EQ(type(session, wrong_answer(session)), Outcome::failed);
}

// The child measure: sessions of up to 30 taps, each on one of the twelve keys at random.
// Deterministic: the gate and the child each have a seeded generator.
TEST(GateSession, AChildTappingAtRandomAlmostNeverPasses) {
    constexpr int sessions = 10000, taps = 30;
    engine::Random gate(2024), child(7);
    int passed = 0, failed = 0;
    for (int s = 0; s < sessions; ++s) {
        GateSession session(gate);
        for (int t = 0; t < taps; ++t) {
            const auto outcome =
                session.press_key(size_t(child.integer(0, GateSession::key_count - 1)));
            if (outcome == Outcome::passed || outcome == Outcome::failed) {
                (outcome == Outcome::passed ? passed : failed) += 1;
                break;
            }
        }
    }
    const double rate = 100.0 * passed / sessions;
    std::cout << "A child tapping at random: " << passed << " of " << sessions
              << " sessions passed (" << rate << " %), " << failed << " failed at the third "
              << "wrong answer, " << sessions - passed - failed << " still open after " << taps
              << " taps\n";
    RecordProperty("child_pass_percent", std::to_string(rate));
    EXPECT_LT(rate, 0.5);
}

}  // namespace
}  // namespace makeover
