#include "msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <utility>
#include <vector>

namespace rt {
namespace {

MessageBoxHandler &handler()
{
    static MessageBoxHandler instance;
    return instance;
}

struct ButtonChoice
{
    const char *text;
    QMessageBox::ButtonRole role;
    int answer;
};

std::vector<ButtonChoice> buttonsFor(int code)
{
    switch (code & 0x0F) {
    case vbOKCancel:
        return {{"Aceptar", QMessageBox::AcceptRole, vbOK},
                {"Cancelar", QMessageBox::RejectRole, vbCancel}};
    case vbAbortRetryIgnore:
        return {{"Anular", QMessageBox::RejectRole, vbAbort},
                {"Reintentar", QMessageBox::AcceptRole, vbRetry},
                {"Omitir", QMessageBox::AcceptRole, vbIgnore}};
    case vbYesNoCancel:
        return {{"Sí", QMessageBox::YesRole, vbYes},
                {"No", QMessageBox::NoRole, vbNo},
                {"Cancelar", QMessageBox::RejectRole, vbCancel}};
    case vbYesNo:
        return {{"Sí", QMessageBox::YesRole, vbYes}, {"No", QMessageBox::NoRole, vbNo}};
    case vbRetryCancel:
        return {{"Reintentar", QMessageBox::AcceptRole, vbRetry},
                {"Cancelar", QMessageBox::RejectRole, vbCancel}};
    default:
        return {{"Aceptar", QMessageBox::AcceptRole, vbOK}};
    }
}

QMessageBox::Icon iconFor(int code)
{
    switch (code & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The answer a box gives when it is dismissed without a button (Escape or its close box):
// its Cancel button if it has one, the only button of a one-button box, else its last button.
int dismissAnswer(const std::vector<ButtonChoice> &choices)
{
    for (const ButtonChoice &choice : choices)
        if (choice.answer == vbCancel)
            return vbCancel;
    return choices.back().answer;
}

int showRealBox(const MessageBoxRequest &request)
{
    const std::vector<ButtonChoice> choices = buttonsFor(request.buttons);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No windows to show it in (a tool run without a display): the text still reaches
        // the person through the error stream, and the box's first answer is taken.
        std::fprintf(stderr, "%s: %s\n", request.title.c_str(), request.prompt.c_str());
        return choices.front().answer;
    }

    // No parent: the box must survive whatever the handlers running under it unload.
    QMessageBox box(iconFor(request.buttons), QString::fromStdString(request.title),
                    QString::fromStdString(request.prompt));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QPushButton *, int>> answers;
    for (const ButtonChoice &choice : choices)
        answers.emplace_back(box.addButton(QString::fromUtf8(choice.text), choice.role),
                             choice.answer);
    const std::size_t defaultIndex = static_cast<std::size_t>((request.buttons & 0x300) >> 8);
    box.setDefaultButton(answers[defaultIndex < answers.size() ? defaultIndex : 0].first);
    if (choices.size() == 1)
        box.setEscapeButton(answers.front().first);

    box.exec();
    for (const auto &[button, answer] : answers)
        if (box.clickedButton() == button)
            return answer;
    return dismissAnswer(choices);
}

} // namespace

int MsgBox(const std::string &prompt, int buttons, const std::string &title)
{
    const MessageBoxRequest request{prompt, buttons, title.empty() ? ApplicationTitle : title};
    if (handler())
        return handler()(request);
    return showRealBox(request);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

} // namespace rt
