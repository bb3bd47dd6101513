#include "frmcont.h"

#include "catalogfacts.h"
#include "diagramstate.h"
#include "frmini.h"
#include "frmnueva.h"
#include "frmorigen.h"
#include "joinparser.h"
#include "mdiform.h"
#include "msubclass_data.h"
#include "program.h"

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace diagram {

using namespace layout;

namespace {

const char *const TooManyRelations =
    "Mas de 100 joins para esta tabla, No se pueden mostrar en la pantalla";
const char *const NoRelations =
    "La tabla no tiene Enlazures Informadas en la Integridad Referencial";

std::shared_ptr<frmOrigen> central()
{
    return rt::defaultInstance<frmOrigen>();
}

/// Holds back the repaints of the workspace, its windows and its scroll bars while it lives,
/// but for one now and then to show how far the pass has come, and repaints it whole when it
/// goes. The workspace activates each window a pass opens and repaints the title bar of every
/// window opened before it: across a pass, that grew with the square of the relations, and was
/// most of the wait for a large diagram.
class PausedWorkspaceRepaints
{
public:
    /// How often a long pass shows its progress.
    static constexpr int ProgressIntervalMs = 100;

    explicit PausedWorkspaceRepaints(QWidget *frame)
    {
        auto *window = qobject_cast<QMdiSubWindow *>(frame);
        m_workspace = window ? window->mdiArea() : nullptr;
        // A pass started from within another (through the picker) leaves the outer one's pause.
        if (!m_workspace || !m_workspace->updatesEnabled())
            return;
        m_workspace->setUpdatesEnabled(false);
        m_paused = true;
        m_sinceShown.start();
    }
    /// Handles the pending events, and lets the workspace repaint with them when the last
    /// repaint was long enough ago.
    void yieldShowingProgress()
    {
        const bool show = m_paused && m_workspace && m_sinceShown.hasExpired(ProgressIntervalMs);
        if (show)
            m_workspace->setUpdatesEnabled(true);
        rt::DoEvents();
        if (show && m_workspace) {
            m_workspace->setUpdatesEnabled(false);
            m_sinceShown.start();
        }
    }
    ~PausedWorkspaceRepaints()
    {
        if (m_paused && m_workspace)
            m_workspace->setUpdatesEnabled(true);
    }
    PausedWorkspaceRepaints(const PausedWorkspaceRepaints &) = delete;
    PausedWorkspaceRepaints &operator=(const PausedWorkspaceRepaints &) = delete;

private:
    QPointer<QMdiArea> m_workspace;
    bool m_paused = false;
    QElapsedTimer m_sinceShown;
};

} // namespace

frmCont::frmCont()
    : rt::MdiChildForm("frmCont")
{
    setDesignCaption("Enlazures");
    setBorder(rt::BorderStyle::FixedSingle);
    // Maximized or minimized, the lines would no longer meet the table windows.
    setMinMaxButtons(false);
    setDesignClientSize(ContainerClientWidth, ContainerClientHeight);
}

void frmCont::createControls()
{
    QWidget *client = clientWidget();
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lines = new LinePool(LinePoolSize, client);
    m_lines->setToolTipSource([this](int index) { return lineToolTip(index); });
    layout->addWidget(m_lines);
}

LineRef frmCont::Line1(int index)
{
    ensureLoaded();
    return LineRef(*m_lines, index);
}

std::shared_ptr<frmIni> frmCont::relatedWindow(int index) const
{
    if (index < 0 || index >= LinePoolSize)
        return nullptr;
    return relatedWindows[static_cast<std::size_t>(index)];
}

void frmCont::Form_Activate()
{
    MSubclass::connectDatabase();
    MSubclass::openTableCatalog();
    containerWidth = static_cast<std::int32_t>(std::lround(ScaleWidth()));
    containerHeight = static_cast<std::int32_t>(std::lround(ScaleHeight()));

    const std::uint64_t pass = m_passes + 1;
    inicializaObjeto();
    // The picker, opened from within the pass, may have closed this diagram, or its acceptance may
    // have activated the container again and finished a pass of its own: nothing is left to do.
    if (m_passes != pass || !isLoaded() || isUnloading())
        return;

    if (m_placedFirstWindow && relatedWindows[1]) {
        // With one relation, window 1 is the last shown and already active: the focus would
        // activate nothing, and the build would end with no relation highlighted.
        const bool alreadyActive = rt::mdiParent()->ActiveForm() == relatedWindows[1].get();
        if (alreadyActive)
            relatedWindows[1]->activateAgain();
        else
            relatedWindows[1]->SetFocus();
    }
    setEnabled(false);
}

bool frmCont::askForTable()
{
    const std::uint64_t pass = m_passes;
    rt::defaultInstance<frmNueva>()->Show(rt::vbModal);
    return m_passes == pass && isLoaded() && !isUnloading();
}

void frmCont::inicializaObjeto()
{
    const std::uint64_t pass = ++m_passes;
    const std::optional<std::size_t> steppingTo = std::exchange(m_steppingTo, std::nullopt);
    m_placedFirstWindow = false;
    try {
        if (selectedTable.empty()) {
            const bool goOn = askForTable();
            if (selectedTable.empty()) {
                rt::End();
                return;
            }
            if (!goOn)
                return;
        }

        if (m_direction == Direction::Incoming)
            MSubclass::openIncomingRelationRows(selectedTable);
        else
            MSubclass::openRelationRows(selectedTable);
        auto &relations = *MSubclass::relationRows;
        if (relations.RecordCount() > MaxRelations) {
            rt::MsgBox(TooManyRelations, rt::vbOKOnly);
            rt::End();
            return;
        }

        central()->Show();
        central()->setCaption(selectedTable);

        selectedBase = catalogFactsOf(selectedTable).base;

        if (relations.Eof()) {
            rt::MsgBox(NoRelations, rt::vbInformation, "Integridad Referencial");
            askForTable();
            // Whatever the user did in the picker, this pass has nothing left to build.
            return;
        }

        // A diagram about to be shown: the history hears of it now, so that a pass cut short
        // by the user leaves the step where it was taken.
        if (steppingTo)
            m_history.steppedTo(*steppingTo);
        else
            m_history.shown({selectedTable, m_direction});
        navigationChanged();

        buildIndex = 1;
        setTop(0);
        setLeft(0);
        m_placer.emplace(relations.RecordCount(), containerHeight);

        PausedWorkspaceRepaints paused(frameWidget());
        while (!relations.Eof()) {
            paused.yieldShowingProgress();
            // The events just handled may have closed this diagram or started another one.
            if (m_passes != pass || !isLoaded() || isUnloading())
                return;
            buildRelation(buildIndex);
            relations.MoveNext();
            ++buildIndex;
        }
        fanOffset = 0;
    } catch (const RuntimeError &error) {
        // Keep what was built and tell the user; the program goes on.
        rt::MsgBox(rt::untrappedErrorText(error), rt::vbOKOnly);
    }
}

void frmCont::buildRelation(std::int16_t k)
{
    auto &relations = *MSubclass::relationRows;
    auto related = std::make_shared<frmIni>();
    relatedWindows.at(static_cast<std::size_t>(k)) = related;
    related->setCaption(relations.text("cod_fild"));
    related->setTag(std::to_string(k));
    related->Show();

    const QPoint place = m_placer->next();
    related->setLeft(place.x());
    related->setTop(place.y());

    lastLineIndex = k;
    if (k == 1)
        m_placedFirstWindow = true;

    LineRef line = Line1(k);
    line.setVisible(true);
    line.setX2(static_cast<float>(central()->Left()));
    fanOffset += FanStep;
    line.setY2(static_cast<float>(central()->Top() - FanShift + fanOffset));
    central()->setHeight(central()->Height() + CentralGrowthPerRelation);

    const std::string joinText = relations.Fields("join_fir").value_or("");
    related->setJoinText(joinText);
    listJoinColumns(*related, joinText);
}

void frmCont::listJoinColumns(frmIni &related, const std::string &joinText)
{
    for (const std::string &column : joinColumns(joinText)) {
        rt::ListBox &list = related.List();
        list.AddItem(column);
        if (relatedListGrows(list.ListCount())) {
            list.setHeight(list.Height() + RelatedListGrowth);
            related.setHeight(list.Height());
        }

        rt::ListBox &centralList = central()->List();
        bool isNewColumn = true;
        const int listed = centralList.ListCount();
        for (int i = 0; i < listed; ++i) {
            if (centralList.List(i) == column)
                isNewColumn = false;
        }
        // The search leaves the last item selected, as users of the window know. Selecting
        // each item on the way would show nothing more: no paint comes in between.
        if (listed > 0)
            centralList.setListIndex(listed - 1);
        if (isNewColumn) {
            centralList.AddItem(column);
            if (centralListGrows(centralList.ListCount()))
                centralList.setHeight(centralList.Height() + CentralListGrowth);
        }
    }
}

void frmCont::showDiagramOf(const std::string &table)
{
    rebuild({table, m_direction}, std::nullopt);
}

void frmCont::forgetHistory()
{
    m_history = {};
    navigationChanged();
}

void frmCont::goBack()
{
    stepTo(m_history.back());
}

void frmCont::goForward()
{
    stepTo(m_history.forward());
}

void frmCont::stepTo(std::optional<std::size_t> index)
{
    if (index)
        rebuild(m_history.at(*index), index);
}

void frmCont::setDirection(Direction direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    navigationChanged();
    if (isLoaded() && !selectedTable.empty() && central()->isLoaded())
        rebuild({selectedTable, direction}, std::nullopt);
}

void frmCont::rebuild(const DiagramStep &step, std::optional<std::size_t> historyIndex)
{
    // Asked for from inside an event of a window this closes: the work waits until it is over.
    const std::weak_ptr<rt::Object> self = weak_from_this();
    QMetaObject::invokeMethod(
        qApp,
        [self, step, historyIndex] {
            auto object = self.lock();
            if (!object)
                return;
            auto &container = static_cast<frmCont &>(*object);
            rt::runHandler([&] {
                container.Unload();
                if (container.isLoaded())
                    return; // the diagram refused to close
                selectedTable = step.table;
                container.m_direction = step.direction;
                container.m_steppingTo = historyIndex;
                container.setEnabled(true);
                container.Show();
                container.m_steppingTo.reset();
            });
        },
        Qt::QueuedConnection);
}

void frmCont::navigationChanged()
{
    if (onNavigationChanged)
        rt::runHandler(onNavigationChanged);
}

void frmCont::activateTableWindow(int step)
{
    std::vector<rt::Form *> windows;
    if (central()->isLoaded())
        windows.push_back(central().get());
    for (int k = 1; k <= lastLineIndex && k < LinePoolSize; ++k)
        if (const auto &related = relatedWindows[static_cast<std::size_t>(k)];
            related && related->isLoaded())
            windows.push_back(related.get());
    if (windows.empty())
        return;
    const auto count = static_cast<int>(windows.size());
    const auto active = std::find(windows.begin(), windows.end(), rt::mdiParent()->ActiveForm());
    int next = step > 0 ? 0 : count - 1;
    if (active != windows.end())
        next = ((static_cast<int>(active - windows.begin()) + step) % count + count) % count;
    windows[static_cast<std::size_t>(next)]->SetFocus();
}

void frmCont::closeActiveTableWindow()
{
    rt::Form *active = rt::mdiParent()->ActiveForm();
    if (!active || active == this)
        return;
    if (active == central().get() || active->Name() == "frmIni")
        active->frameWidget()->close();
}

QString frmCont::lineToolTip(int index) const
{
    const auto related = relatedWindow(index);
    if (!related || !related->isLoaded())
        return {};
    return related->toolTip();
}

std::int32_t frmCont::relationCount()
{
    const auto &relations = MSubclass::relationRows;
    return relations && relations->State() == 1 ? relations->RecordCount() : lastLineIndex;
}

void frmCont::Form_Unload(std::int16_t & /*Cancel*/)
{
    if (buildIndex > 1) {
        const auto n =
            static_cast<std::int16_t>(std::min<std::int32_t>(relationCount(), LinePoolSize - 1));
        for (buildIndex = 1; buildIndex <= n; ++buildIndex) {
            if (const auto &related = relatedWindows[static_cast<std::size_t>(buildIndex)])
                related->Unload();
        }
        central()->Unload();
    }
    central()->Unload();
}

} // namespace diagram
