#pragma once

#include "whenpickeropens.h"

#include "diagramstate.h"
#include "enlazuresmdi.h"
#include "frmcont.h"
#include "frmini.h"
#include "frmnueva.h"
#include "frmorigen.h"
#include "msubclass_data.h"
#include "program.h"
#include "programwindowstest.h"
#include "runtimedoubles.h"
#include "sqlitedictionary.h"
#include "statusbar.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The program as its start-up leaves it: the real main window loaded and shown over a
/// dictionary of the test's own. Message boxes and the end of the program are recorded instead
/// of shown or done; every test ends by unloading the main window, as "&Salir" does.
class MainWindowFixture : public ProgramWindowsTest
{
protected:
    void SetUp() override
    {
        doubles = std::make_unique<RuntimeDoubles>();
        resetProgram();
    }

    void TearDown() override
    {
        // The picker is no child of the main window: nothing else unloads it.
        if (picker()->isLoaded())
            picker()->Unload();
        rt::setEndHandler([this](int status) {
            ++doubles->ends;
            doubles->endStatuses.push_back(status);
        });
        mainWindow()->Unload();
        settle();
        doubles.reset();
        resetProgram();
    }

    /// Writes the dictionary, then loads and shows the main window, as the program's start does.
    void start(const testsupport::Dictionary &dictionary)
    {
        testsupport::writeDictionary(dictionary);
        mainWindow()->Show();
        settle();
    }

    /// The user chooses "&Nueva Realación".
    void chooseNueva()
    {
        mainWindow()->mnuNueva().action()->trigger();
        settle();
    }

    /// Runs `probe` when the program ends, before the end is counted.
    void onEnd(std::function<void()> probe)
    {
        rt::setEndHandler([this, probe = std::move(probe)](int status) {
            probe();
            ++doubles->ends;
            doubles->endStatuses.push_back(status);
        });
    }

    /// The picker's list, top to bottom.
    static std::vector<std::string> pickerItems()
    {
        std::vector<std::string> items;
        rt::ListBox &list = picker()->List1();
        for (int i = 0; i < list.ListCount(); ++i)
            items.push_back(list.List(i));
        return items;
    }

    static void selectInPicker(const std::string &code)
    {
        rt::ListBox &list = picker()->List1();
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.List(i) == code) {
                list.setListIndex(i);
                return;
            }
        }
        FAIL() << code << " is not in the picker";
    }

    static void whenPickerOpens(std::function<void(diagram::frmNueva &)> action)
    {
        testsupport::whenPickerOpens(std::move(action));
    }

    static void setCommandLine(const std::vector<std::string> &arguments)
    {
        std::vector<std::string> texts{"enlazures"};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        for (std::string &text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        rt::setCommandLine(static_cast<int>(texts.size()), argv.data());
    }

    static std::string datedTitle() { return "Enlazures v. 1.2       " + rt::DateText(); }

    std::unique_ptr<RuntimeDoubles> doubles;

private:
    static void resetProgram()
    {
        diagram::selectedTable.clear();
        rt::setPrevInstance(false);
        setCommandLine({});
        MSubclass::relationRows.reset();
        MSubclass::tableCatalog.reset();
        MSubclass::dbConnection.reset();
    }
};

/// Runs a probe each time one of the watched windows is hidden, which is the moment its unload
/// takes it off the screen.
class HideProbe : public QObject
{
public:
    explicit HideProbe(std::function<void()> probe)
        : m_probe(std::move(probe))
    {
    }

    void watch(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType())
            m_probe();
        return false;
    }

private:
    std::function<void()> m_probe;
};

/// A dictionary with one table, PED01, related to two others, all three in the catalog.
inline testsupport::Dictionary orderDictionary()
{
    testsupport::Dictionary d;
    d.catalog = {{"PED01", "VEN", "Pedidos de clientes"},
                 {"CLI01", "VEN", "Clientes"},
                 {"ART01", "ALM", "Artículos"}};
    d.relations = {{"PED01", "CLI01", "a.cod_emp = b.cod_emp and a.cod_cli = b.cod_cli"},
                   {"PED01", "ART01", "a.cod_emp = b.cod_emp and a.cod_art = b.cod_art"}};
    return d;
}
