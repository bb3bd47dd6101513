/*
 * Reads and writes a control's position, size, visibility, enabled state, tab position and focus
 * on its widget, converting between twips and pixels on each access. Every accessor goes through
 * checkedWidget, so a control whose form was unloaded raises error 91 instead of touching a dead
 * widget. getProperty, setProperty and callMethod dispatch the same members by name, trying the
 * shared window properties before this class's own names and falling back to the Object base.
 */
#include "control.h"

#include "form.h"
#include "runtimeerror.h"
#include "screen.h"
#include "windowmembers.h"

namespace rt {

QWidget *Control::checkedWidget() const
{
    // Detached means the form reset the back-pointers at unload, or the widget was deleted and the
    // QPointer went null.
    if (!isAttached())
        throw RuntimeError(errnum::ObjectVariableNotSet, "Enlazures",
                           "Variable de objeto o de bloque With no establecida: el control " +
                               m_name + " ya no existe");
    return m_widget.data();
}

double Control::Left() const
{
    return pixelsToTwipsX(checkedWidget()->x());
}

double Control::Top() const
{
    return pixelsToTwipsY(checkedWidget()->y());
}

double Control::Width() const
{
    return pixelsToTwipsX(checkedWidget()->width());
}

double Control::Height() const
{
    return pixelsToTwipsY(checkedWidget()->height());
}

void Control::setLeft(double twips)
{
    QWidget *w = checkedWidget();
    // Only one coordinate changes; the other is read back from the widget so it stays where it is.
    w->move(twipsToPixelsX(twips), w->y());
}

void Control::setTop(double twips)
{
    QWidget *w = checkedWidget();
    w->move(w->x(), twipsToPixelsY(twips));
}

void Control::setWidth(double twips)
{
    QWidget *w = checkedWidget();
    // A negative twips value gives a negative pixel count, which is clamped to a zero width.
    w->resize(std::max(0, twipsToPixelsX(twips)), w->height());
}

void Control::setHeight(double twips)
{
    QWidget *w = checkedWidget();
    w->resize(w->width(), std::max(0, twipsToPixelsY(twips)));
}

void Control::Move(double left, double top, double width, double height)
{
    checkedWidget()->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top),
                                 std::max(0, twipsToPixelsX(width)),
                                 std::max(0, twipsToPixelsY(height)));
}

bool Control::Visible() const
{
    // isHidden reports only whether the widget was explicitly hidden, so a control on a hidden
    // form still reads as visible.
    return !checkedWidget()->isHidden();
}

void Control::setVisible(bool visible)
{
    checkedWidget()->setVisible(visible);
}

bool Control::Enabled() const
{
    // WA_ForceDisabled is set only by the widget's own setEnabled(false), so a control disabled
    // only because its container is disabled still reads as enabled.
    return !checkedWidget()->testAttribute(Qt::WA_ForceDisabled);
}

void Control::setEnabled(bool enabled)
{
    checkedWidget()->setEnabled(enabled);
}

void Control::setTabIndex(int index)
{
    // Called only for its error: a detached control raises error 91 here, before the null form
    // pointer is used.
    checkedWidget();
    m_form->moveInTabOrder(*this, index);
}

void Control::SetFocus()
{
    checkedWidget()->setFocus(Qt::OtherFocusReason);
}

win::HWND Control::hWnd() const
{
    // The unsupported-member error is checked first, so a windowless control reports it even after
    // its form is gone.
    if (!hasOwnWindow())
        raiseUnsupportedMember("hWnd");
    checkedWidget();
    return m_hwnd;
}

Value Control::getProperty(std::string_view name)
{
    if (name == "Name")
        return m_name;
    // Index answers only for array members; for any other control the name falls through to the
    // shared and base lookups.
    if (name == "Index" && isArrayMember())
        return static_cast<std::int32_t>(m_index);
    if (name == "hWnd")
        return static_cast<std::int32_t>(hWnd());
    if (auto shared = sharedWindowProperty(*this, name))
        return *shared;
    if (name == "TabIndex")
        return static_cast<std::int32_t>(TabIndex());
    return Object::getProperty(name);
}

void Control::setProperty(std::string_view name, const Value &value)
{
    // Shared window properties are tried first, so any name they handle never reaches TabIndex or
    // the base.
    if (setSharedWindowProperty(*this, name, value))
        return;
    if (name == "TabIndex")
        setTabIndex(toLong(value));
    else
        Object::setProperty(name, value);
}

Value Control::callMethod(std::string_view name, const std::vector<Value> &args)
{
    // SetFocus is matched only with no arguments; with arguments it goes to the base, which
    // handles or rejects it.
    if (name == "SetFocus" && args.empty()) {
        SetFocus();
        return {};
    }
    return Object::callMethod(name, args);
}

} // namespace rt
