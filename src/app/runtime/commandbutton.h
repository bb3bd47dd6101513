#pragma once

#include "control.h"

#include <functional>

class QPushButton;

namespace rt {

/// A push button with a window of its own. An "&" in the caption marks its access key;
/// Enter and the space bar press the button that has the focus.
class CommandButton : public Control
{
public:
    std::string typeName() const override { return "CommandButton"; }
    bool hasOwnWindow() const override { return true; }
    std::string Caption() const;
    void setCaption(const std::string &caption);
    /// Presses the button as the user would: its click handler runs.
    void Click();
    QPushButton *button() const;

    /// The click handler; it runs under the untrapped-error default.
    std::function<void()> onClick;

    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;
    Value callMethod(std::string_view name, const std::vector<Value> &args) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
};

} // namespace rt
