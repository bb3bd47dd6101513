#pragma once

#include "diagramhistory.h"
#include "diagramlayout.h"
#include "layout.h"
#include "linepool.h"
#include "mdichildform.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace diagram {

class frmIni;

/// The window the diagram is drawn on: it owns the pool of connector lines and builds the
/// diagram of the chosen table each time it is activated.
class frmCont : public rt::MdiChildForm
{
public:
    frmCont();

    /// The diagram builder: one pass over the relation rows of the chosen table.
    void inicializaObjeto();
    /// Closes the diagram's table windows; also called directly by the central window's unload.
    void Form_Unload(std::int16_t &Cancel) override;

    LineRef Line1(int index);
    /// The relation rows' record count; once a reconnection has closed them, the relations
    /// placed up to the last line in use.
    static std::int32_t relationCount();
    /// The related window of relation `index` (0 to 301); empty until a pass stores one there.
    std::shared_ptr<frmIni> relatedWindow(int index) const;

    // Walking the dictionary. Each of these closes the diagram shown, once the event that asked
    // for it is over, and builds another exactly as accepting a table in the picker does.

    /// The diagram of `table`, in the direction shown now.
    void showDiagramOf(const std::string &table);
    /// The diagram shown before, or after, the current one in this run.
    void goBack();
    void goForward();
    const DiagramHistory &history() const { return m_history; }
    /// Forgets the diagrams shown, as a new run of the program starts with none.
    void forgetHistory();
    /// Whether diagrams show the relations of the table itself, or those that point at it.
    Direction direction() const { return m_direction; }
    /// Sets the direction; the diagram shown, if any, is built again in it.
    void setDirection(Direction direction);
    /// Runs whenever the history or the direction changes, for whoever shows them.
    std::function<void()> onNavigationChanged;

    /// Activates the next (or, for a negative step, the previous) table window of the diagram,
    /// the central window first, then the related ones in line order, round again at the end.
    void activateTableWindow(int step);
    /// Closes the active table window, as its close box does.
    void closeActiveTableWindow();
    /// What hovering line `index` tells: the description of its related table and relation.
    QString lineToolTip(int index) const;

protected:
    void createControls() override;
    void Form_Activate() override;

private:
    /// Closes the diagram shown and builds that of `step`; `historyIndex` when it is a step back
    /// or forward in the history.
    void rebuild(const DiagramStep &step, std::optional<std::size_t> historyIndex);
    void stepTo(std::optional<std::size_t> index);
    void navigationChanged();
    void buildRelation(std::int16_t k);
    void listJoinColumns(frmIni &related, const std::string &joinText);
    /// Shows the picker modally; true when the pass that asked for it should go on.
    bool askForTable();

    std::array<std::shared_ptr<frmIni>, layout::LinePoolSize> relatedWindows;
    std::optional<layout::RelatedWindowPlacer> m_placer;
    std::int32_t fanOffset = 0;

    QPointer<LinePool> m_lines;
    // Counts passes, so that a pass that opened the picker knows when the picker's acceptance
    // ran a pass of its own for the table now chosen.
    std::uint64_t m_passes = 0;
    bool m_placedFirstWindow = false;

    DiagramHistory m_history;
    Direction m_direction = Direction::Outgoing;
    /// The history index the next pass shows, when it was asked for by going back or forward.
    std::optional<std::size_t> m_steppingTo;
};

} // namespace diagram
