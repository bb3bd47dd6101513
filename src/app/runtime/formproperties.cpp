/*
 * Gives the properties of a form through direct accessors and by name. Each accessor loads the
 * form first (running Form_Load if it was not loaded), then reads or writes the frame or the
 * client area in twips. Left, Top, Width and Height describe the outer frame, decoration included,
 * and size changes go through resizeFrame, which removes the decoration again. getProperty also
 * resolves controls and menus that are not array members by their names.
 */
#include "form.h"

#include "program.h"
#include "screen.h"
#include "windowmembers.h"

#include <QWidget>

// The properties of a form, read and written directly or by their names.
namespace rt {

std::string Form::Caption()
{
    ensureLoaded();
    return m_frame->windowTitle().toStdString();
}

void Form::setCaption(const std::string &caption)
{
    ensureLoaded();
    m_frame->setWindowTitle(QString::fromStdString(caption));
}

std::string Form::Tag()
{
    ensureLoaded();
    return m_tag;
}

void Form::setTag(const std::string &tag)
{
    ensureLoaded();
    m_tag = tag;
}

double Form::Left()
{
    ensureLoaded();
    // x() and y() of a window are the position of its outer frame, matching what move() sets.
    return pixelsToTwipsX(m_frame->x());
}

double Form::Top()
{
    ensureLoaded();
    return pixelsToTwipsY(m_frame->y());
}

double Form::Width()
{
    ensureLoaded();
    // The outer width, decoration included, matching what setWidth passes to resizeFrame.
    return pixelsToTwipsX(m_frame->frameGeometry().width());
}

double Form::Height()
{
    ensureLoaded();
    return pixelsToTwipsY(m_frame->frameGeometry().height());
}

void Form::setLeft(double twips)
{
    ensureLoaded();
    m_frame->move(twipsToPixelsX(twips), m_frame->y());
}

void Form::setTop(double twips)
{
    ensureLoaded();
    m_frame->move(m_frame->x(), twipsToPixelsY(twips));
}

void Form::setWidth(double twips)
{
    ensureLoaded();
    resizeFrame({twipsToPixelsX(twips), m_frame->frameGeometry().height()});
}

void Form::setHeight(double twips)
{
    ensureLoaded();
    resizeFrame({m_frame->frameGeometry().width(), twipsToPixelsY(twips)});
}

void Form::Move(double left, std::optional<double> top, std::optional<double> width,
                std::optional<double> height)
{
    ensureLoaded();
    // A missing top keeps the current y; the size changes only when a width or height is given,
    // and a missing one keeps the current outer size.
    m_frame->move(twipsToPixelsX(left), top ? twipsToPixelsY(*top) : m_frame->y());
    if (width || height)
        resizeFrame({width ? twipsToPixelsX(*width) : m_frame->frameGeometry().width(),
                     height ? twipsToPixelsY(*height) : m_frame->frameGeometry().height()});
}

double Form::ScaleWidth()
{
    ensureLoaded();
    // ScaleWidth and ScaleHeight measure the client area, without the frame's decoration, menu bar
    // or status bar.
    return pixelsToTwipsX(m_client->width());
}

double Form::ScaleHeight()
{
    ensureLoaded();
    return pixelsToTwipsY(m_client->height());
}

bool Form::Enabled()
{
    ensureLoaded();
    // Reports only the frame's own setting, as for controls.
    return !m_frame->testAttribute(Qt::WA_ForceDisabled);
}

void Form::setEnabled(bool enabled)
{
    ensureLoaded();
    m_frame->setEnabled(enabled);
}

bool Form::Visible()
{
    ensureLoaded();
    // Each form kind decides what counts as shown.
    return isFrameShown();
}

void Form::setVisible(bool visible)
{
    // True means a modeless Show, which loads the form if needed.
    if (visible)
        Show();
    else
        Hide();
}

win::HWND Form::hWnd()
{
    ensureLoaded();
    return m_hwnd;
}

std::shared_ptr<Collection> Form::Controls()
{
    ensureLoaded();
    // The collection is a snapshot: controls added or removed later are not reflected in it.
    return std::make_shared<Collection>(m_controls);
}

QWidget *Form::clientWidget()
{
    ensureLoaded();
    return m_client;
}

QWidget *Form::frameWidget()
{
    ensureLoaded();
    return m_frame;
}

QMenuBar *Form::menuBar()
{
    ensureLoaded();
    // The frame can be null when Form_Load unloaded the form during the load triggered above.
    return m_frame ? frameMenuBar() : nullptr;
}

Value Form::getProperty(std::string_view name)
{
    // Name is the only member that answers without loading the form.
    if (name == "Name")
        return m_name;
    if (name == "hWnd")
        return static_cast<std::int32_t>(hWnd());
    if (name == "Controls")
        return ObjectRef(Controls());
    if (name == "Caption")
        return Caption();
    if (auto shared = sharedWindowProperty(*this, name))
        return *shared;
    if (name == "ScaleWidth")
        return ScaleWidth();
    if (name == "ScaleHeight")
        return ScaleHeight();
    // Controls and menus are searched in creation order and the first name match wins; array
    // members are never returned here.
    ensureLoaded();
    for (const ObjectRef &object : m_controls) {
        if (auto *control = dynamic_cast<Control *>(object.get());
            control && !control->isArrayMember() && control->Name() == name)
            return object;
        if (auto *menu = dynamic_cast<Menu *>(object.get());
            menu && !menu->isArrayMember() && menu->Name() == name)
            return object;
    }
    return Object::getProperty(name);
}

void Form::setProperty(std::string_view name, const Value &value)
{
    // Caption is set here, before the shared window properties are tried.
    if (name == "Caption")
        setCaption(toText(value));
    else if (!setSharedWindowProperty(*this, name, value))
        Object::setProperty(name, value);
}

Value Form::callMethod(std::string_view name, const std::vector<Value> &args)
{
    if (name == "Show" && args.size() <= 1) {
        // Show takes at most one argument, the mode; with none it is modeless.
        Show(args.empty() ? vbModeless : toLong(args.front()));
        return {};
    }
    if (name == "Hide" && args.empty()) {
        Hide();
        return {};
    }
    if (name == "SetFocus" && args.empty()) {
        SetFocus();
        return {};
    }
    return Object::callMethod(name, args);
}

} // namespace rt
