/*
 * Installs recording handlers for the message box and the end of the program on construction, then
 * puts the previous ones back on destruction.
 */
#include "runtimedoubles.h"

RuntimeDoubles::RuntimeDoubles()
{
    m_previousBox = rt::setMessageBoxHandler([this](const rt::MessageBoxRequest &request) {
        boxes.push_back(request);
        return answer;
    });
    m_previousEnd = rt::setEndHandler([this](int status) {
        ++ends;
        endStatuses.push_back(status);
    });
}

RuntimeDoubles::~RuntimeDoubles()
{
    rt::setMessageBoxHandler(std::move(m_previousBox));
    rt::setEndHandler(std::move(m_previousEnd));
}
