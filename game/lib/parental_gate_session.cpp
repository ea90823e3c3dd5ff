/*
 * Judges the gate's keys without knowing how they are drawn. Digits and delete edit the entry, OK
 * compares it with the product, and each press returns the outcome on which the caller acts.
 */
#include "game/lib/parental_gate_session.hpp"

#include <numeric>
#include <utility>

namespace makeover {

std::string number_in_words(int n) {
    static constexpr const char* words[] = {"zero", "one", "two",   "three", "four",
                                            "five", "six", "seven", "eight", "nine"};
    return n >= 0 && n <= 9 ? words[n] : std::to_string(n);
}

GateSession::GateSession(engine::Random& random) : random_(random) {
    std::iota(keypad_.begin(), keypad_.end(), 0);
    // A Fisher-Yates shuffle: it only swaps, so each digit stays on the keypad exactly once.
    for (size_t i = keypad_.size() - 1; i > 0; --i)
        std::swap(keypad_[i], keypad_[size_t(random_.integer(0, int64_t(i)))]);
    draw_question();
}

void GateSession::draw_question() {
    // Three times three is the one product of these factors with a single digit.
    do {
        first_ = int(random_.integer(min_factor, max_factor));
        second_ = int(random_.integer(min_factor, max_factor));
    } while (answer() < 10);
}

std::string GateSession::question() const {
    return "What is " + number_in_words(first_) + " times " + number_in_words(second_) + "?";
}

GateSession::Outcome GateSession::press_digit(int digit) {
    // With three digits entered, a further one is dropped and the entry stays as it was.
    if (digit >= 0 && digit <= 9 && entry_.size() < max_entry_digits)
        entry_ += char('0' + digit);
    return Outcome::typing;
}

GateSession::Outcome GateSession::press_delete() {
    if (!entry_.empty())
        entry_.pop_back();
    return Outcome::typing;
}

GateSession::Outcome GateSession::press_ok() {
    if (entry_.empty())
        return Outcome::typing;
    // Compared as text, so a leading zero counts: "056" is wrong where 56 is right.
    if (entry_ == std::to_string(answer()))
        return Outcome::passed;
    entry_.clear();
    // The first two wrong answers go on to a new question; the third returns before one is drawn.
    if (++wrong_answers_ >= closing_wrong_answer)
        return Outcome::failed;
    draw_question();
    return Outcome::wrong;
}

GateSession::Outcome GateSession::press_key(size_t place) {
    if (place < keypad_.size())
        return press_digit(keypad_[place]);
    if (place == delete_key)
        return press_delete();
    if (place == ok_key)
        return press_ok();
    return Outcome::typing;
}

}  // namespace makeover
