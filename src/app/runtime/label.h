#pragma once

#include "control.h"

class QLabel;

namespace rt {

/// A label: text on the form's surface, without a window of its own (so without hWnd).
class Label : public Control
{
public:
    std::string typeName() const override { return "Label"; }
    std::string Caption() const;
    void setCaption(const std::string &caption);
    QLabel *label() const;

    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
};

} // namespace rt
