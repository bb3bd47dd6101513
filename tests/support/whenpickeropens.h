#pragma once

#include "frmnueva.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

/// Runs `action` on the table picker once it is on screen, from the event loop: for a picker
/// shown modally, whose show returns only after it closes.
inline void whenPickerOpens(std::function<void(diagram::frmNueva &)> action)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto picker = rt::defaultInstance<diagram::frmNueva>();
        if (!picker->isLoaded() || !picker->frameWidget()->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(*picker);
    });
    poll->start(10);
}

} // namespace testsupport
