#pragma once

#include "control.h"

class QGroupBox;

namespace rt {

/// A frame: a captioned box that holds other controls (pass its widget() as their container).
/// It takes no focus.
class Frame : public Control
{
public:
    std::string typeName() const override { return "Frame"; }
    std::string Caption() const;
    void setCaption(const std::string &caption);
    QGroupBox *groupBox() const;

    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
};

} // namespace rt
