#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>

// The on-screen parts of a form: its frame (a top-level window or a child window of the
// multiple-document workspace) and its client area. They live from a form's load to its unload
// and pass the events the form handles on to it.
namespace rt {

class Form;

namespace detail {

/// The client area of a form: where its controls and any custom drawing live. Its size hint is
/// the form's design client size, so that the frame can be fitted around it.
class ClientArea : public QWidget
{
public:
    explicit ClientArea(QSize designSize, QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_designSize; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QSize m_designSize;
};

/// What a frame tells its form.
class FrameEvents
{
public:
    explicit FrameEvents(Form *form)
        : m_form(form)
    {
    }
    Form *form() const { return m_form; }
    /// After the unload the frame is only waiting to be deleted; it tells nobody anything.
    void detach() { m_form = nullptr; }

protected:
    void closeRequested();
    void activated();
    void hidden();

private:
    Form *m_form;
};

/// The frame of a top-level form and of the multiple-document main window.
class FormMainWindow : public QMainWindow, public FrameEvents
{
public:
    explicit FormMainWindow(Form *form);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

/// The frame of a child window of the multiple-document workspace.
class FormSubWindow : public QMdiSubWindow, public FrameEvents
{
public:
    explicit FormSubWindow(Form *form);

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

/// The form whose frame `widget` is, if any.
Form *formOfFrame(QWidget *widget);

} // namespace detail
} // namespace rt
