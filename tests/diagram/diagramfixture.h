#pragma once

#include "diagramstate.h"
#include "enlazuresmdi.h"
#include "frmcont.h"
#include "frmini.h"
#include "frmnueva.h"
#include "frmorigen.h"
#include "program.h"
#include "programwindowstest.h"
#include "runtimedoubles.h"
#include "sqlitedictionary.h"
#include "statusbar.h"

#include <gtest/gtest.h>

#include <memory>

/// A diagram built on real windows inside the real main window, over a dictionary of the test's
/// own; message boxes and the end of the program are recorded instead of shown or done.
class DiagramFixture : public ProgramWindowsTest
{
protected:
    void SetUp() override
    {
        doubles = std::make_unique<RuntimeDoubles>();
        // The main window connects as it loads: the data source must lead somewhere already.
        testsupport::writeDictionary({});
        mainWindow()->Show();
        settle();
    }

    void TearDown() override
    {
        container()->Unload();
        if (auto picker = rt::defaultInstance<diagram::frmNueva>(); picker->isLoaded())
            picker->Unload();
        settle();
        doubles.reset();
    }

    /// Writes `dictionary`, chooses `table` and opens the container as the picker's acceptance
    /// does.
    void buildDiagram(const testsupport::Dictionary &dictionary, const std::string &table)
    {
        testsupport::writeDictionary(dictionary);
        diagram::selectedTable = table;
        container()->setEnabled(true);
        container()->Show();
        settle();
    }

    std::unique_ptr<RuntimeDoubles> doubles;
};
