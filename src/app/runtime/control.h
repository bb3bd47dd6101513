#pragma once

#include "object.h"
#include "wintypes.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace rt {

class Form;

/// A control on a form: created by the form at every load and destroyed at its unload.
/// Positions and sizes are twips, relative to the control's container (the form's client
/// area or a frame). After the unload the object may still be referenced, but it has no
/// window any more and every use of it raises run-time error 91.
class Control : public Object
{
public:
    std::string Name() const { return m_name; }
    /// The control's index in its control array; -1 when it is not an array member.
    int Index() const { return m_index; }
    bool isArrayMember() const { return m_index >= 0; }

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void Move(double left, double top, double width, double height);

    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);
    std::string Tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    /// Position in the form's keyboard order, from 0.
    int TabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    void SetFocus();

    /// Only controls with a window of their own have a handle; the others raise error 438.
    virtual bool hasOwnWindow() const { return false; }
    win::HWND hWnd() const;

    /// The control's widget; nullptr once its form has been unloaded.
    QWidget *widget() const { return m_widget.data(); }
    /// The form that created the control; nullptr once the form has been unloaded.
    Form *parentForm() const { return m_form; }
    bool isAttached() const { return m_form != nullptr && !m_widget.isNull(); }

    // Members by name: Name, Index, Left, Top, Width, Height, Visible, Enabled, Tag, TabIndex,
    // hWnd (controls with a window only); the method SetFocus. Subclasses add their own.
    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;
    Value callMethod(std::string_view name, const std::vector<Value> &args) override;

protected:
    Control() = default;

    /// Creates the control's widget inside `parent`; called once, by the form, at its load.
    virtual QWidget *createWidget(QWidget *parent) = 0;
    /// The widget of an attached control; raises error 91 for a control whose form is gone.
    QWidget *checkedWidget() const;

    template<class W>
    W *checked() const
    {
        return static_cast<W *>(checkedWidget());
    }

private:
    friend class Form;

    QPointer<QWidget> m_widget;
    Form *m_form = nullptr;
    std::string m_name;
    std::string m_tag;
    int m_index = -1;
    int m_tabIndex = 0;
    win::HWND m_hwnd = 0;
};

} // namespace rt
