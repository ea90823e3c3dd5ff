// One opening of the parental gate, apart from its drawing: a multiplication question written in
// words whose answer has two digits, the keypad's ten digits in an order shuffled for this
// opening, the digits entered so far and the wrong answers given.
#pragma once

#include <array>
#include <string>

#include "engine/random.hpp"

namespace makeover {

class GateSession {
  public:
    static constexpr int min_factor = 3, max_factor = 9;
    // Enough for any answer, and more than it needs: an entry of random digits is seldom the
    // answer's length.
    static constexpr size_t max_entry_digits = 3;
    // The wrong answer that closes the gate.
    static constexpr int closing_wrong_answer = 3;
    static constexpr size_t key_count = 12;  // the ten digits, delete and OK
    static constexpr size_t delete_key = 10, ok_key = 11;

    enum class Outcome { typing, wrong, passed, failed };

    // Draws the keypad's order and the first question from the game's generator, which must
    // outlive the session.
    explicit GateSession(engine::Random& random);

    int first_factor() const { return first_; }
    int second_factor() const { return second_; }
    int answer() const { return first_ * second_; }
    // "What is seven times eight?"
    std::string question() const;
    const std::string& entry() const { return entry_; }
    int wrong_answers() const { return wrong_answers_; }
    // The digit on each digit key, in reading order.
    const std::array<int, 10>& keypad() const { return keypad_; }

    Outcome press_digit(int digit);
    Outcome press_delete();
    // Judges the entry: passed, or wrong (entry cleared, a new question), or failed at the
    // closing wrong answer. Nothing entered: nothing to judge.
    Outcome press_ok();
    // A key by its place: the digit keys in reading order, then delete and OK.
    Outcome press_key(size_t place);

  private:
    void draw_question();
    engine::Random& random_;
    int first_ = 0, second_ = 0;
    std::string entry_;
    int wrong_answers_ = 0;
    std::array<int, 10> keypad_{};
};

// "three" for 3: the numbers 0 to 9 in words (others as digits).
std::string number_in_words(int n);

}  // namespace makeover
