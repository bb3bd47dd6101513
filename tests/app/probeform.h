/*
 * A test window with a fixed set of controls and hooks that let each test watch or steer its
 * lifecycle events. Each control accessor calls ensureLoaded before dereferencing its pointer,
 * since only createControls sets those pointers. Form_Load, Form_Activate and Form_Unload append
 * the form name plus the event to log and bump their counter where one exists. They then call the
 * matching std::function if a test has set one.
 */
#pragma once

#include "controls.h"
#include "toplevelform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A small top-level window for the tests: a label, a text box, a button and a sorted list
/// (in a frame), and a log of the handlers that ran.
class ProbeForm : public rt::TopLevelForm
{
public:
    // The name defaults to frmProbe; a test can pass another one to tell two instances apart in
    // log.
    explicit ProbeForm(std::string name = "frmProbe")
        : TopLevelForm(std::move(name))
    {
        setDesignClientSize(3045, 4605);
        setDesignCaption("Probe");
    }

    std::vector<std::string> log;
    std::function<void()> onLoad;
    std::function<void()> onActivate;
    // onUnload receives Cancel by reference, so a hook can change the value the base form sees
    // once the handler returns.
    std::function<void(std::int16_t &)> onUnload;
    int loads = 0;
    int activations = 0;

    rt::Label &Label1()
    {
        ensureLoaded();
        return *m_label;
    }
    rt::TextBox &Text1()
    {
        ensureLoaded();
        return *m_text;
    }
    rt::CommandButton &Command1()
    {
        ensureLoaded();
        return *m_button;
    }
    rt::Frame &Frame1()
    {
        ensureLoaded();
        return *m_frame;
    }
    rt::ListBox &List1()
    {
        ensureLoaded();
        return *m_list;
    }
    std::shared_ptr<rt::Label> Label2(int index)
    {
        ensureLoaded();
        // at throws std::out_of_range for any index other than 0 or 1, the two elements
        // createControls adds.
        return m_labels.at(static_cast<std::size_t>(index));
    }

    using Form::ensureLoaded;

protected:
    void createControls() override
    {
        m_label = addControl<rt::Label>("Label1", 180, 330, 2175, 555);
        m_label->setCaption("Label1");
        m_text = addControl<rt::TextBox>("Text1", 2430, 330, 1245, 525);
        m_button = addControl<rt::CommandButton>("Command1", 2430, 960, 1245, 525);
        m_button->setCaption("&Command1");
        m_frame = addControl<rt::Frame>("Frame1", 0, 1600, 3015, 2000);
        // The list is given the frame's widget as parent, so its position is inside the frame
        // rather than the form.
        m_list = addControl<rt::ListBox>("List1", 120, 240, 2775, 1500, -1, m_frame->widget());
        m_list->setSorted(true);
        // Cleared first so that a second call to createControls does not keep the labels of the
        // previous one.
        m_labels.clear();
        for (int i = 0; i < 2; ++i)
            m_labels.push_back(addControl<rt::Label>("Label2", 180, 3700 + 300 * i, 2000, 255, i));
    }
    void Form_Load() override
    {
        ++loads;
        // Entries read like frmProbe.Load, so a test can check the order of events across several
        // forms.
        log.push_back(Name() + ".Load");
        if (onLoad)
            onLoad();
    }
    void Form_Activate() override
    {
        ++activations;
        log.push_back(Name() + ".Activate");
        if (onActivate)
            onActivate();
    }
    void Form_Unload(std::int16_t &Cancel) override
    {
        log.push_back(Name() + ".Unload");
        if (onUnload)
            onUnload(Cancel);
    }

private:
    std::shared_ptr<rt::Label> m_label;
    std::shared_ptr<rt::TextBox> m_text;
    std::shared_ptr<rt::CommandButton> m_button;
    std::shared_ptr<rt::Frame> m_frame;
    std::shared_ptr<rt::ListBox> m_list;
    std::vector<std::shared_ptr<rt::Label>> m_labels;
};
