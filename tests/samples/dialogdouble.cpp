/*
 * Swaps in message-box and end handlers that record boxes, run whileShown, return answer and count
 * ends; the destructor restores both.
 */
#include "dialogdouble.h"

DialogDouble::DialogDouble()
{
    m_previousBox = rt::setMessageBoxHandler([this](const rt::MessageBoxRequest &request) {
        boxes.push_back(request);
        if (whileShown)
            whileShown();
        return answer;
    });
    m_previousEnd = rt::setEndHandler([this](int) { ++ends; });
}

DialogDouble::~DialogDouble()
{
    rt::setMessageBoxHandler(m_previousBox);
    rt::setEndHandler(m_previousEnd);
}
