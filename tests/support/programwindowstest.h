#pragma once

#include "enlazuresmdi.h"
#include "frmcont.h"
#include "frmini.h"
#include "frmnueva.h"
#include "frmorigen.h"
#include "program.h"

#include <gtest/gtest.h>

#include <memory>

/// A test of the whole program's windows: the single windows by name, and a way to let the
/// events that a step queued run before the test looks.
class ProgramWindowsTest : public ::testing::Test
{
protected:
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            rt::DoEvents();
    }

    static std::shared_ptr<enlazuresMDI> mainWindow()
    {
        return rt::defaultInstance<enlazuresMDI>();
    }
    static std::shared_ptr<diagram::frmNueva> picker()
    {
        return rt::defaultInstance<diagram::frmNueva>();
    }
    static std::shared_ptr<diagram::frmCont> container()
    {
        return rt::defaultInstance<diagram::frmCont>();
    }
    static std::shared_ptr<diagram::frmOrigen> central()
    {
        return rt::defaultInstance<diagram::frmOrigen>();
    }
    static std::shared_ptr<diagram::frmIni> related(int k) { return container()->relatedWindow(k); }
};
