// tessel-cli held at each step of writing its outputs (the
// TESSEL_TEST_HOLD_STEPS hook of cli/OutputStepHold.h): a test sees the
// program reach a step and chooses to let it go on or to interrupt it
// right there, instead of guessing when the program will be there.
#pragma once

#include <string>

class HeldSteps {
public:
    // Programs started from now on, until this ends, are held at their steps.
    HeldSteps();
    ~HeldSteps();
    HeldSteps(const HeldSteps &) = delete;
    HeldSteps &operator=(const HeldSteps &) = delete;

    // To be called once every program to hold is started.
    void Started();

    // Waits for the next step a program is held at and returns its letter;
    // 0 once every program held has ended.
    char Next();

    // Lets the program held at its step go on.
    void Go();

    // Lets the programs go on at every step to their end: the steps seen.
    std::string Rest();

private:
    int mine_ = -1;
    int theirs_ = -1;
};
