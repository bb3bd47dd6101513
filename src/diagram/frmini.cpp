/*
 * A related table window of a diagram. It shows a sorted list of join columns, holds its relation
 * index in its tag, and keeps the connector line of that index attached to its corner. On
 * activation it takes the window's interception and resets every line's width. After its first
 * activation it also highlights its own line and describes the relation in the container's caption
 * and the status bar. Reported moves carry the line end unless the window has to be pulled back
 * inside the container. Enter, or the watched events, open the diagram of this window's table.
 */
#include "frmini.h"

#include "diagramstate.h"
#include "frmcont.h"
#include "interception.h"
#include "keepontop.h"
#include "layout.h"
#include "msubclass_data.h"
#include "program.h"
#include "runtimeerror.h"
#include "tablewindowevents.h"

#include <QListView>
#include <QShortcut>

#include <charconv>

namespace diagram {

namespace {
std::shared_ptr<frmCont> container()
{
    return rt::defaultInstance<frmCont>();
}
} // namespace

frmIni::frmIni()
    : rt::MdiChildForm("frmIni")
{
    setDesignCaption({}); // the builder titles it
    setBorder(rt::BorderStyle::FixedToolWindow);
    setMinMaxButtons(false);
    setDesignClientSize(layout::TableClientWidth, layout::RelatedClientHeight);
}

void frmIni::createControls()
{
    m_list =
        addControl<rt::ListBox>("List", 0, 0, layout::TableListWidth, layout::RelatedListHeight);
    // The list sorts itself, so columns show in sorted order, not in the order they were added.
    m_list->setSorted(true);
}

rt::ListBox &frmIni::List()
{
    ensureLoaded();
    return *m_list;
}

std::int16_t frmIni::lineIndex()
{
    const std::string tag = Tag();
    std::int16_t index = 0;
    // The whole tag must parse. An empty tag, trailing text, or a value out of the 16-bit range
    // throws a type-mismatch error instead of giving 0.
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), index);
    if (error != std::errc() || end != tag.data() + tag.size())
        throw RuntimeError(errnum::TypeMismatch, "frmIni", "No coinciden los tipos");
    return index;
}

void frmIni::Form_Load()
{
    std::int16_t onTop = -1;
    MSubclass::keepOnTop(onTop, *this);

    auto *events = new TableWindowEvents([this] { return toolTip(); }, [this] { openOwnDiagram(); },
                                         clientWidget());
    events->watch(frameWidget());
    events->watch(clientWidget());
    events->watch(List().view()->viewport());
    leaveCloseKeyToTheMainWindow(frameWidget());
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), clientWidget());
        // The shortcut is scoped to the client widget and its children, so Enter opens this
        // window's diagram only while focus is inside it.
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(enter, &QShortcut::activated, enter, [this] { openOwnDiagram(); });
    }
}

QString frmIni::toolTip() const
{
    // The tool tip comes from the caption and the stored join text; the const_cast is only there
    // to reach Caption.
    return tableToolTip(const_cast<frmIni *>(this)->Caption(), &m_joinText);
}

void frmIni::openOwnDiagram()
{
    if (!isLoaded() || isUnloading())
        return;
    // A relation of the table with itself leads to the diagram already shown.
    if (Caption() == selectedTable)
        return;
    // showDiagramOf queues the rebuild, so this window is closed only after this handler returns.
    container()->showDiagramOf(Caption());
}

void frmIni::Form_Activate()
{
    // Without a tag there is no line index to follow, so the window unloads itself instead.
    if (Tag().empty()) {
        Unload();
        return;
    }
    auto self = std::static_pointer_cast<frmIni>(shared_from_this());
    mSubclassfrmIni = takeInterception(self, self);

    auto cont = container();
    LineRef own = cont->Line1(lineIndex());
    own.setX1(static_cast<float>(Left()));
    own.setY1(static_cast<float>(Top()));
    const std::int16_t last = lastLineIndex;
    // The loop covers every line in use, index 0 included, so no other relation keeps a thick
    // line.
    for (m_lineLoop = 0; m_lineLoop <= last; ++m_lineLoop)
        cont->Line1(m_lineLoop).setBorderWidth(1);

    // The first activation is the builder's own show: nothing is highlighted yet.
    if (wasActivated) {
        cont->Line1(lineIndex()).setBorderWidth(2);
        describeRelation();
    }
    // Any non-zero value counts as activated in the check above.
    wasActivated = -1;
}

void frmIni::activateAgain()
{
    // Form_Activate runs through the handler wrapper, the same way an activation event would run
    // it.
    rt::runHandler([this] { Form_Activate(); });
}

void frmIni::describeRelation()
{
    auto &catalog = *MSubclass::tableCatalog;
    bool found = false;
    // When the catalog is not in that state or has no records, found stays false, and the base and
    // description stay empty.
    if (catalog.State() == 1 && catalog.RecordCount() > 0) {
        // Starting from the first record lets the search cover the whole catalog, whatever row it
        // was left on.
        catalog.MoveFirst();
        catalog.Find(MSubclass::catalogCriterion(Caption()));
        found = !catalog.Eof();
    }
    const bool incoming = container()->direction() == Direction::Incoming;
    // Once the relation rows are closed, relationCount falls back to the last line index.
    container()->setCaption(selectedTable + "  " + std::to_string(frmCont::relationCount()) +
                            " Enlazures en pantalla" + (incoming ? " (entrantes)" : ""));
    // A related table missing from the catalog shows an empty base and description.
    const std::string base = found ? catalog.Fields("cod_bas").value_or("") : std::string();
    const std::string description = found ? catalog.Fields("desl_fil").value_or("") : std::string();
    // For example, base B with chosen table A and related table C, shown outgoing, reads "B.A  -->
    // base.C" followed by the description.
    setStatusText(selectedBase + "." + selectedTable + (incoming ? "  <-- " : "  --> ") + base +
                  "." + Caption() + "    --       " + description);
}

void frmIni::mSubclassfrmIni_Move(std::int32_t wLeft, std::int32_t wTop)
{
    bool clamped = false;
    // The window's current place is checked, not the reported one; a window past the container's
    // right or bottom edge is put back on it.
    if (Top() > static_cast<double>(containerHeight)) {
        setTop(static_cast<float>(containerHeight));
        clamped = true;
    }
    if (Left() > static_cast<double>(containerWidth)) {
        setLeft(static_cast<float>(containerWidth));
        clamped = true;
    }
    // Putting the window back moved it again, and that move already carried the line end to
    // the window's new place; the position reported here is no longer where the window is.
    if (clamped)
        return;
    // Otherwise the reported place becomes the start of this window's line.
    LineRef own = container()->Line1(lineIndex());
    own.setX1(static_cast<float>(wLeft));
    own.setY1(static_cast<float>(wTop));
}

void frmIni::Form_Unload(std::int16_t & /*Cancel*/)
{
    // Without a tag there is no line to hide, and lineIndex would throw on the empty string.
    if (!Tag().empty())
        container()->Line1(lineIndex()).setVisible(false);
}

} // namespace diagram
