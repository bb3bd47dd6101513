/*
 * The central table window of a diagram: a sorted list in a fixed tool-window frame, whose tooltip
 * describes the chosen table and whose double click runs nothing. On its first activation it
 * floats above its siblings and takes the central place of the container. Every activation takes
 * the window interception for itself, and its Move forwards to mSubclassfrm_Move, which drags the
 * central ends of the container's lines along. Unloading it clears the placement flag and unloads
 * the container too.
 */
#include "frmorigen.h"

#include "diagramlayout.h"
#include "diagramstate.h"
#include "frmcont.h"
#include "interception.h"
#include "keepontop.h"
#include "tablewindowevents.h"

#include <QListView>

namespace diagram {

frmOrigen::frmOrigen()
    : rt::MdiChildForm("frmOrigen")
{
    setDesignCaption({}); // the builder titles it
    setBorder(rt::BorderStyle::FixedToolWindow);
    setMinMaxButtons(false);
    setDesignClientSize(layout::TableClientWidth, layout::CentralClientHeight);
}

void frmOrigen::createControls()
{
    m_list =
        addControl<rt::ListBox>("List", 0, 0, layout::TableListWidth, layout::CentralListHeight);
    m_list->setSorted(true);
    // The chosen table's own window opens nothing: it is the diagram shown.
    auto *events =
        new TableWindowEvents([] { return tableToolTip(selectedTable); }, {}, clientWidget());
    events->watch(frameWidget());
    events->watch(clientWidget());
    events->watch(m_list->view()->viewport());
    leaveCloseKeyToTheMainWindow(frameWidget());
}

rt::ListBox &frmOrigen::List()
{
    ensureLoaded();
    return *m_list;
}

void frmOrigen::Form_Activate()
{
    // Only the first activation since loading or the last unload places the window; later
    // activations leave it where the user dragged it.
    if (!wasActivated) {
        std::int16_t onTop = -1;
        MSubclass::keepOnTop(onTop, *this);
        const QPoint place = layout::centralPlace(containerWidth, containerHeight);
        setTop(static_cast<float>(place.y()));
        setLeft(static_cast<float>(place.x()));
    }
    auto self = std::static_pointer_cast<frmOrigen>(shared_from_this());
    // Taken on every activation, since another diagram window may have taken the interception in
    // between.
    mSubclassfrm = takeInterception(self, self);
    wasActivated = -1;
}

void frmOrigen::mSubclassfrm_Move(std::int32_t wLeft, std::int32_t wTop)
{
    auto container = rt::defaultInstance<frmCont>();
    const std::int16_t limit = lastLineIndex;
    for (m_moveIndex = 0; m_moveIndex <= limit; ++m_moveIndex) {
        m_moveOffset = static_cast<std::int16_t>(m_moveOffset + layout::FanStep);
        LineRef line = container->Line1(m_moveIndex);
        line.setX2(static_cast<float>(wLeft));
        line.setY2(static_cast<float>(wTop - layout::FanShift + m_moveOffset));
    }
    // Without this reset each move would start the fan lower than the last.
    m_moveOffset = 0;
}

void frmOrigen::Form_Unload(std::int16_t & /*Cancel*/)
{
    // The next diagram places the window afresh.
    wasActivated = 0;
    // Closing the central window tears down the whole diagram through the container's unload, with
    // a cancel flag of its own that is then discarded.
    std::int16_t containerCancel = 0;
    rt::defaultInstance<frmCont>()->Form_Unload(containerCancel);
}

} // namespace diagram
