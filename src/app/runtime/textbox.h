#pragma once

#include "control.h"

class QLineEdit;

namespace rt {

/// A single-line text box, with a window of its own.
class TextBox : public Control
{
public:
    std::string typeName() const override { return "TextBox"; }
    bool hasOwnWindow() const override { return true; }
    std::string Text() const;
    void setText(const std::string &text);
    QLineEdit *lineEdit() const;

    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
};

} // namespace rt
