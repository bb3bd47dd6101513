#pragma once

#include "program.h"

#include <string>
#include <vector>

/// Replaces the message box and the end of the program while it lives: boxes are recorded
/// and answered, ends are counted.
class RuntimeDoubles
{
public:
    RuntimeDoubles();
    ~RuntimeDoubles();
    RuntimeDoubles(const RuntimeDoubles &) = delete;
    RuntimeDoubles &operator=(const RuntimeDoubles &) = delete;

    std::vector<rt::MessageBoxRequest> boxes;
    int ends = 0;
    /// The exit status of each end, in order.
    std::vector<int> endStatuses;
    int answer = rt::vbOK;

private:
    rt::MessageBoxHandler m_previousBox;
    rt::EndHandler m_previousEnd;
};
