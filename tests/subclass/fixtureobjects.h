/*
 * Each of these test objects answers late-bound property reads through getProperty, serving Name,
 * hWnd and Controls from its fields and passing every other name to rt::Object::getProperty.
 * Window owns one shared Collection that addControl fills, so a Controls reference taken earlier
 * also sees controls added later. A Control built without a handle, like Plain, leaves hWnd to the
 * base class. Recorder implements cWndSubclassEvents by appending one text line per event to log,
 * so tests can compare event sequences as strings.
 */
#pragma once

// Small late-bound objects for the tests: a window known by its handle, with a Controls
// collection, and controls that have a handle of their own or none (like a label).

#include "cwndsubclass.h"
#include "object.h"
#include "wintypes.h"

#include <optional>
#include <string>
#include <vector>

namespace fixture {

class Control : public rt::Object
{
public:
    Control(std::string name, std::string type, std::optional<win::HWND> hwnd)
        : m_name(std::move(name))
        , m_type(std::move(type))
        , m_hwnd(hwnd)
    {
    }
    std::string typeName() const override { return m_type; }
    rt::Value getProperty(std::string_view name) override
    {
        if (name == "Name")
            return m_name;
        // Without a handle, hWnd falls through to the base class like any unknown name; with one,
        // the handle is returned as a 32-bit integer.
        if (name == "hWnd" && m_hwnd)
            return static_cast<std::int32_t>(*m_hwnd);
        return rt::Object::getProperty(name);
    }

private:
    std::string m_name;
    std::string m_type;
    std::optional<win::HWND> m_hwnd;
};

class Window : public rt::Object
{
public:
    explicit Window(win::HWND hwnd, std::string name = "frmPrueba")
        : m_hwnd(hwnd)
        , m_name(std::move(name))
        , m_controls(std::make_shared<rt::Collection>())
    {
    }
    std::string typeName() const override { return m_name; }
    rt::Value getProperty(std::string_view name) override
    {
        if (name == "hWnd")
            return static_cast<std::int32_t>(m_hwnd);
        if (name == "Controls")
            return rt::ObjectRef(m_controls);
        if (name == "Name")
            return m_name;
        return rt::Object::getProperty(name);
    }
    rt::ObjectRef addControl(std::string name, std::string type, std::optional<win::HWND> hwnd)
    {
        auto control = std::make_shared<Control>(std::move(name), std::move(type), hwnd);
        m_controls->add(control);
        return control;
    }
    // Changes only what hWnd reports from then on; the controls keep their own handles.
    void setHandle(win::HWND hwnd) { m_hwnd = hwnd; }

private:
    win::HWND m_hwnd;
    std::string m_name;
    std::shared_ptr<rt::Collection> m_controls;
};

/// An object with no hWnd at all.
class Plain : public rt::Object
{
public:
    std::string typeName() const override { return "Collection"; }
};

// An empty reference is written as Nothing, so events without a control still give a comparable
// line.
inline std::string nameOf(const rt::ObjectRef &control)
{
    if (!control)
        return "Nothing";
    return rt::toText(control->getProperty("Name"));
}

/// Writes every event as text, e.g. "Move(-150,300)"; MSG only when asked to.
class Recorder : public cWndSubclassEvents
{
public:
    explicit Recorder(bool withMsg = false)
        : m_withMsg(withMsg)
    {
    }
    std::vector<std::string> log;

    // Ignored unless constructed with withMsg, so ordinary logs hold only the named events.
    void MSG(std::int32_t uMSG, std::int32_t wParam, std::int32_t lParam) override
    {
        if (m_withMsg)
            add("MSG", {uMSG, wParam, lParam});
    }
    void MenuSelected(std::int32_t item, std::int32_t &flags, std::int32_t menu) override
    {
        add("MenuSelected", {item, flags, menu});
    }
    void DisplayChange(std::int32_t bits, std::int32_t cx, std::int32_t cy) override
    {
        add("DisplayChange", {bits, cx, cy});
    }
    void FontChange() override { add("FontChange", {}); }
    void LowMemory() override { add("LowMemory", {}); }
    void WindowPosChanged(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override
    {
        add("WindowPosChanged", {l, t, w, h});
    }
    void Move(std::int32_t l, std::int32_t t) override { add("Move", {l, t}); }
    void MouseLeave() override { add("MouseLeave", {}); }
    // Events that carry a control are logged by the control's name through nameOf, since add takes
    // only numbers.
    void MouseLeaveOn(rt::ObjectRef &control) override
    {
        log.push_back("MouseLeaveOn(" + nameOf(control) + ")");
    }
    void MouseEnter() override { add("MouseEnter", {}); }
    void MouseEnterOn(rt::ObjectRef &control) override
    {
        log.push_back("MouseEnterOn(" + nameOf(control) + ")");
    }
    void MouseWheel(std::int32_t keys, std::int32_t delta, std::int32_t x, std::int32_t y) override
    {
        add("MouseWheel", {keys, delta, x, y});
    }
    void SetCursor(rt::ObjectRef &control, std::int32_t hitTest, std::int32_t mouseMsg) override
    {
        log.push_back("SetCursor(" + nameOf(control) + "," + std::to_string(hitTest) + "," +
                      std::to_string(mouseMsg) + ")");
    }
    void Activate() override { add("Activate", {}); }
    void Deactivate() override { add("Deactivate", {}); }

    // Joins the values with commas and no spaces: WindowPosChanged with 1, 2, 3, 4 gives
    // "WindowPosChanged(1,2,3,4)", and with no values only the name is written, as in
    // "FontChange".
    void add(const std::string &name, std::initializer_list<std::int32_t> values)
    {
        std::string text = name;
        if (values.size() != 0) {
            text += '(';
            bool first = true;
            for (std::int32_t v : values) {
                text += (first ? "" : ",") + std::to_string(v);
                first = false;
            }
            text += ')';
        }
        log.push_back(text);
    }

private:
    bool m_withMsg;
};

} // namespace fixture
