#pragma once

#include "cwndsubclass.h"

#include <memory>

namespace rt {
class Form;
}

namespace diagram {

/// Moves the program's one window interception to `window`: the event source of the diagram
/// window activated before (registry slot 1) lets go, and a new source, reporting to `owner`,
/// hooks `window`. Returns the new source, which the window keeps.
std::shared_ptr<cWndSubclass> takeInterception(const std::shared_ptr<rt::Form> &window,
                                               std::weak_ptr<cWndSubclassEvents> owner);

/// The text of the main window's status bar, when the main window has one.
void setStatusText(const std::string &text);

} // namespace diagram
