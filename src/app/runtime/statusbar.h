#pragma once

#include "control.h"

class QLabel;
class QStatusBar;

namespace rt {

/// A status bar docked along the bottom edge of its form, full width, showing one text for
/// the whole bar (simple-text mode) in a bold font. Its Left, Top and Width follow the form;
/// the height given at creation is kept.
class StatusBar : public Control
{
public:
    std::string typeName() const override { return "StatusBar"; }
    std::string SimpleText() const;
    void setSimpleText(const std::string &text);
    QStatusBar *statusBar() const;
    QLabel *textLabel() const;

    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
};

} // namespace rt
