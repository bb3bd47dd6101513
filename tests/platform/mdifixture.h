#pragma once

// A multiple-document window with one child window holding a label (no handle), a text box and
// a button (both with handles), shown on the test platform.

#include "qtbridge.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fixture {

struct MdiWindows
{
    MdiWindows()
    {
        area = std::make_unique<QMdiArea>();
        area->resize(800, 600);
        client = new QWidget;
        client->setMinimumSize(320, 200);
        label = new QLabel("Label1", client);
        label->setGeometry(10, 10, 120, 30);
        text = new QLineEdit("Text1", client);
        text->setGeometry(160, 10, 100, 30);
        button = new QPushButton("Command1", client);
        button->setGeometry(160, 80, 100, 30);
        sub = area->addSubWindow(client);
        sub->setGeometry(60, 40, 360, 260);
        hwnd = win::attachWindow(sub, client);
        hText = win::attachControl(text, hwnd);
        hButton = win::attachControl(button, hwnd);
        area->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        QCoreApplication::processEvents();
    }

    /// A real mouse move, through the window system, to `point` of `widget`.
    void moveMouse(QWidget *widget, QPoint point) const
    {
        QTest::mouseMove(area->windowHandle(), widget->mapTo(area.get(), point));
    }
    QWidget *viewport() const { return area->viewport(); }

    std::unique_ptr<QMdiArea> area;
    QMdiSubWindow *sub = nullptr;
    QWidget *client = nullptr;
    QLabel *label = nullptr;
    QLineEdit *text = nullptr;
    QPushButton *button = nullptr;
    win::HWND hwnd = 0, hText = 0, hButton = 0;
};

} // namespace fixture
