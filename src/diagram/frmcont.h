#pragma once

#include "layout.h"
#include "linepool.h"
#include "mdichildform.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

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

protected:
    void createControls() override;
    void Form_Activate() override;

private:
    void buildRelation(std::int16_t k);
    void listJoinColumns(frmIni &related, const std::string &joinText);
    /// Shows the picker modally; true when the pass that asked for it should go on.
    bool askForTable();

    std::array<std::shared_ptr<frmIni>, layout::LinePoolSize> relatedWindows;
    std::int32_t nextLeft = 0;
    std::int32_t nextTop = 0;
    std::int16_t rowStep = 0;
    std::int32_t fanOffset = 0;

    QPointer<LinePool> m_lines;
    // Counts passes, so that a pass that opened the picker knows when the picker's acceptance
    // ran a pass of its own for the table now chosen.
    std::uint64_t m_passes = 0;
    bool m_placedFirstWindow = false;
};

} // namespace diagram
