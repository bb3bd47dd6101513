#pragma once

#include "program.h"

#include <functional>
#include <string>
#include <vector>

/// Answers message boxes instead of showing them, and counts ends of the program, while it
/// lives.
class DialogDouble
{
public:
    DialogDouble();
    ~DialogDouble();
    DialogDouble(const DialogDouble &) = delete;
    DialogDouble &operator=(const DialogDouble &) = delete;

    std::vector<rt::MessageBoxRequest> boxes;
    int answer = rt::vbOK;
    int ends = 0;
    /// Runs while a box is "on screen", before it is answered.
    std::function<void()> whileShown;

private:
    rt::MessageBoxHandler m_previousBox;
    rt::EndHandler m_previousEnd;
};
