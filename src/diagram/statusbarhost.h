#pragma once

namespace rt {
class StatusBar;
}

namespace diagram {

/// The window whose status bar shows the relation of the active diagram window. The program's
/// multiple-document parent implements it, so that the diagram reaches the bar without knowing
/// the main window's class.
class StatusBarHost
{
public:
    virtual ~StatusBarHost() = default;
    virtual rt::StatusBar &Stat() = 0;
};

} // namespace diagram
