/*
 * Reads what the container shows into plain values: the central table window and one edge for each
 * related window still loaded. Each window's caption becomes its code and its list items become
 * its columns.
 */
#include "diagrammodel.h"

#include "diagramstate.h"
#include "frmcont.h"
#include "frmini.h"
#include "frmorigen.h"

#include <algorithm>

namespace diagram {

namespace {

TableBox boxOf(rt::Form &window, rt::ListBox &list)
{
    TableBox box{window.Caption(), {}};
    const int count = list.ListCount();
    box.columns.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        box.columns.push_back(list.List(i));
    return box;
}

} // namespace

bool hasDiagram(frmCont &container)
{
    if (!container.isLoaded() || container.isUnloading())
        return false;
    // Slots are read from 1 up to lastLineIndex, capped at the pool's last index, so a larger
    // lastLineIndex never reads past the pool.
    const int last = std::min<int>(lastLineIndex, layout::LinePoolSize - 1);
    for (int k = 1; k <= last; ++k) {
        if (const auto related = container.relatedWindow(k); related && related->isLoaded())
            return true;
    }
    return false;
}

DiagramModel readDiagram(frmCont &container)
{
    DiagramModel model;
    const auto central = rt::defaultInstance<frmOrigen>();
    // When the central window is closed, only its code is known, taken from selectedTable, with no
    // columns.
    if (central->isLoaded())
        model.central = boxOf(*central, central->List());
    else
        model.central.code = selectedTable;

    model.incoming = container.direction() == Direction::Incoming;
    const int last = std::min<int>(lastLineIndex, layout::LinePoolSize - 1);
    for (int k = 1; k <= last; ++k) {
        const auto related = container.relatedWindow(k);
        // Windows closed or being unloaded are skipped, so the edges follow slot order among the
        // windows still open.
        if (!related || !related->isLoaded() || related->isUnloading())
            continue;
        model.relations.push_back({boxOf(*related, related->List()), related->joinText()});
    }
    return model;
}

} // namespace diagram
